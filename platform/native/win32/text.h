// UTF-8 <-> UTF-16 for the calls that take the system's wide strings.
#pragma once

#include <string>

std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);
