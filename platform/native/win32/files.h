// Folders and files through the system's own calls. Paths are UTF-8 with
// either separator; the folders come back with '/' and no trailing one.
// A failure leaves the C library's errno saying why.
#pragma once

#include <functional>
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
// MoveFileExW with replace and write-through: `from` takes the place of
// `to`; on failure `to` is as it was.
bool MoveReplacing(const std::string& from, const std::string& to);
bool DeleteOneFile(const std::string& path);
// The names in `folder` matching the wildcard `pattern` ('?' one letter).
std::vector<std::string> FilesMatching(const std::string& folder, const std::string& pattern);

// A new file at `path` held open for reading and writing: others may read,
// rename or delete it meanwhile, but not open it to write. Its C runtime
// descriptor, or -1 (errno EEXIST when the name is taken).
int CreateHeldFile(const std::string& path);
// Removes the ordinary file at `path` when nobody holds it open and `head`
// accepts its first eight bytes (fewer in a shorter file).
void RemoveIfUnheld(const std::string& path, const std::function<bool(const std::string&)>& head);
enum class FileKind { None, Ordinary, Folder, Link, Device };
// What is at `path`, a link (reparse point) itself rather than its target.
FileKind KindAt(const std::string& path);
// MoveFileExW without replacing: false (errno EEXIST) when `to` is taken.
bool MoveNotReplacing(const std::string& from, const std::string& to);
