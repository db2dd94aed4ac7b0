/*
 * File system calls taking UTF-8 paths are carried out here through the wide Win32 functions. The
 * folder lookups return paths with forward slashes, or an empty string on failure. Operations that
 * create, move or delete by name report failure through errno, translated from the system's last
 * error, so callers can treat it as on other systems. CreateHeldFile and RemoveIfUnheld work as a
 * pair: the sharing mode of the open file tells whether its writer is still there.
 */
#include "platform/native/win32/files.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shlobj.h>

#include <cerrno>

#include "platform/native/win32/text.h"

namespace {

// Turns "C:\Users\" into "C:/Users". The slash of "C:/" stays, because "C:" alone means the
// current folder on that drive, and so does a lone "/".
std::string Forward(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  while (path.size() > 1 && path.back() == '/' && path[path.size() - 2] != ':') path.pop_back();
  return path;
}

// The C library's number for the last system error.
void SetErrnoFromLastError() {
  // Has to come directly after the failed call, before another system call replaces the last
  // error.
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_NAME:
      errno = ENOENT;
      break;
    case ERROR_TOO_MANY_OPEN_FILES:
      errno = EMFILE;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      errno = ENOSPC;
      break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      errno = EEXIST;
      break;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      errno = ENOMEM;
      break;
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_CRC:
      errno = EIO;
      break;
    default:  // access denied, sharing and lock violations, ...
      errno = EACCES;
      break;
  }
}

}  // namespace

std::string RoamingAppDataFolder() {
  wchar_t buffer[MAX_PATH * 2];
  const DWORD length = GetEnvironmentVariableW(L"APPDATA", buffer, MAX_PATH * 2);
  // A length of 0 means unset or empty. When the buffer is too small the call returns the size it
  // needs and the contents are not usable, so the known folder is asked instead.
  if (length > 0 && length < MAX_PATH * 2) return Forward(Utf8FromWide(buffer));
  PWSTR known = nullptr;
  std::string folder;
  if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known) == S_OK) {
    folder = Forward(Utf8FromWide(known));
  }
  // Needed whether or not the lookup succeeded; null is allowed.
  CoTaskMemFree(known);
  return folder;
}

std::string ProgramFolder() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    // A result that fills the buffer was cut off, so the buffer doubles, from 260 to 520 and on,
    // until the name fits with room to spare.
    if (length < name.size()) {
      name.resize(length);
      break;
    }
    name.resize(name.size() * 2);
  }
  const std::string path = Forward(Utf8FromWide(name));
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string SystemFolder() {
  wchar_t buffer[MAX_PATH];
  const UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
  return length > 0 && length < MAX_PATH ? Forward(Utf8FromWide(buffer)) : std::string();
}

// A folder that already exists counts as success. Parents are not made: a missing one gives
// ENOENT.
bool MakeFolder(const std::string& path) {
  const std::wstring wide = WideFromUtf8(path);
  if (!CreateDirectoryW(wide.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    SetErrnoFromLastError();
    return false;
  }
  // ERROR_ALREADY_EXISTS is also what an ordinary file of that name causes, so the attributes
  // decide.
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    errno = ENOTDIR;
    return false;
  }
  return true;
}

bool MoveReplacing(const std::string& from, const std::string& to) {
  // Write-through delays the return until the move is on the disk. Without MOVEFILE_COPY_ALLOWED a
  // move to another volume fails instead of becoming a copy.
  if (MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  SetErrnoFromLastError();
  return false;
}

bool DeleteOneFile(const std::string& path) {
  if (DeleteFileW(WideFromUtf8(path).c_str())) return true;
  SetErrnoFromLastError();
  return false;
}

// Gives bare names without the folder, in the order the system finds them. A missing folder and no
// match both give an empty list. Windows also compares short 8.3 names, so "*.htm" can return a
// file ending in ".html".
std::vector<std::string> FilesMatching(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(WideFromUtf8(folder + "/" + pattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(Utf8FromWide(found.cFileName));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

// CREATE_NEW refuses an existing file, reported as EEXIST. On success the descriptor owns the
// handle, so closing it ends the hold.
int CreateHeldFile(const std::string& path) {
  // Others may read, rename and delete it (so its writer can put it in
  // place or remove it while it is open), but not open it to write: that
  // is how a clean-up tells it from one whose writer died.
  const HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    SetErrnoFromLastError();
    return -1;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
  if (fd < 0) {
    CloseHandle(file);
    DeleteFileW(WideFromUtf8(path).c_str());
    // Set last, since the clean-up calls before it might change errno.
    errno = EMFILE;
  }
  return fd;
}

void RemoveIfUnheld(const std::string& path, const std::function<bool(const std::string&)>& head) {
  // No sharing at all: refused while anybody holds the file open.
  const HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ | DELETE, 0, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  BY_HANDLE_FILE_INFORMATION info;
  char bytes[8];
  DWORD got = 0;
  // The order matters: head is asked last, and just for an ordinary disk file. It gets up to the
  // first 8 bytes, fewer from a shorter file and none from an empty one.
  if (GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
      !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
      ReadFile(file, bytes, sizeof bytes, &got, nullptr) && head(std::string(bytes, got))) {
    FILE_DISPOSITION_INFO gone{TRUE};
    // Deletes through the open handle, so what goes is the very file that was examined, even if
    // the name has come to mean another. It disappears when the handle is closed.
    SetFileInformationByHandle(file, FileDispositionInfo, &gone, sizeof gone);
  }
  CloseHandle(file);
}

FileKind KindAt(const std::string& path) {
  // Asking for attributes alone, with full sharing, works even while others have the file open.
  // Backup semantics are required to open a folder, and the reparse flag opens a link itself, not
  // its target.
  const HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  // Every failure to open counts as None, not just a missing file.
  if (file == INVALID_HANDLE_VALUE) return FileKind::None;
  FileKind kind = FileKind::Device;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info)) {
    // Tested before the folder bit, because a link to a folder carries both.
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      kind = FileKind::Link;
    } else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      kind = FileKind::Folder;
    } else {
      kind = FileKind::Ordinary;
    }
  }
  CloseHandle(file);
  return kind;
}

bool MoveNotReplacing(const std::string& from, const std::string& to) {
  // Without the replace flag an existing target makes the move fail, and errno becomes EEXIST.
  if (MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(), MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  SetErrnoFromLastError();
  return false;
}
