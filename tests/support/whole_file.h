// Files read and written whole, as the tests make and compare them byte for
// byte.
#pragma once

#include <filesystem>
#include <string>

// The bytes of the file at `path`, or an empty string when it cannot be
// opened.
std::string ReadWholeFile(const std::filesystem::path& path);

// Makes the file at `path` hold exactly `bytes`.
void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes);
