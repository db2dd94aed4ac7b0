// Folders and files through the system's own calls. Paths are UTF-8 with
// either separator; the folders come back with '/' and no trailing one.
// A failure leaves the C library's errno saying why.
#pragma once

#include <string>
#include <vector>

// %APPDATA% (the roaming application data), empty when unknown.
std::string RoamingAppDataFolder();
// The folder of the running program's own file.
std::string ProgramFolder();
// GetSystemDirectoryW: the system's own folder (System32).
std::string SystemFolder();
// Makes one folder; true when it exists afterwards as a folder.
bool MakeFolder(const std::string& path);
// A new file holding `bytes`, flushed to the disk and closed; fails when
// the name is taken.
bool WriteNewFile(const std::string& path, const std::string& bytes);
// MoveFileExW with replace and write-through: `from` takes the place of
// `to`; on failure `to` is as it was.
bool MoveReplacing(const std::string& from, const std::string& to);
bool DeleteOneFile(const std::string& path);
// The names in `folder` matching the wildcard `pattern` ('?' one letter).
std::vector<std::string> FilesMatching(const std::string& folder, const std::string& pattern);
