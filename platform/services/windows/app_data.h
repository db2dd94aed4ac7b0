// The program's folder in the user's roaming application data.
#pragma once

#include <string>

// %APPDATA%/Quillfathom (not made here); empty when there is no %APPDATA%.
std::string ProgramDataFolder();
// Whether `path` names a place without the working directory: a drive
// ("C:/", "C:\"), a share ("\\server") or the current drive's root.
bool IsAbsolutePath(const std::string& path);
