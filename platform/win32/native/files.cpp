/*
 * Wraps the Win32 calls for folders and files behind UTF-8 paths, converting to wide strings on
 * the way in and back on the way out. The folder queries pass their answers through Forward and
 * give an empty string on failure. The calls that change the disk return false instead and turn
 * the system's last error into errno, which has to happen before another system call replaces it.
 * WriteNewFile refuses a taken name and MoveReplacing takes over an existing one, so together they
 * can replace a file's content in one step.
 */
#include "platform/win32/native/files.h"

#include <windows.h>
#include <shlobj.h>

#include <cerrno>

#include "platform/win32/native/text.h"

namespace {

// The root of a drive keeps its slash, since "C:" alone means the current folder on that drive:
// "C:\Users\" becomes "C:/Users", but "C:\" becomes "C:/".
std::string Forward(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  while (path.size() > 1 && path.back() == '/' && path[path.size() - 2] != ':') path.pop_back();
  return path;
}

// The C library's number for the last system error.
void SetErrnoFromLastError() {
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
  // When the buffer is too small the call returns the size it needs, so a length at or over the
  // limit means no text was delivered, and the shell is asked instead.
  if (length > 0 && length < MAX_PATH * 2) return Forward(Utf8FromWide(buffer));
  PWSTR known = nullptr;
  std::string folder;
  if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known) == S_OK) {
    folder = Forward(Utf8FromWide(known));
  }
  // To be freed whether or not the call succeeded; null is allowed.
  CoTaskMemFree(known);
  return folder;
}

std::string ProgramFolder() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    // A cut-off name fills the buffer and returns its full size, so only a smaller length proves
    // the name whole. Otherwise the buffer doubles, 260 to 520 and so on.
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

bool MakeFolder(const std::string& path) {
  const std::wstring wide = WideFromUtf8(path);
  // A taken name is no failure yet: the attributes below tell a folder, which is fine, from a
  // file, which gives ENOTDIR.
  if (!CreateDirectoryW(wide.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    SetErrnoFromLastError();
    return false;
  }
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    errno = ENOTDIR;
    return false;
  }
  return true;
}

bool WriteNewFile(const std::string& path, const std::string& bytes) {
  const HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    SetErrnoFromLastError();
    return false;
  }
  DWORD written = 0;
  bool ok = bytes.empty() ||
            (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
             written == bytes.size());
  // A short write can come without a system error; it is reported as a full disk rather than
  // falling to the default, EACCES.
  if (!ok && written != bytes.size() && GetLastError() == ERROR_SUCCESS) SetLastError(ERROR_DISK_FULL);
  ok = ok && FlushFileBuffers(file);
  if (!ok) SetErrnoFromLastError();
  // A failing close counts only if all went well before, so errno keeps the first cause.
  if (!CloseHandle(file) && ok) {
    SetErrnoFromLastError();
    ok = false;
  }
  // Comes after the close, because the file was opened without sharing and could not be deleted
  // while open. No half-written file stays behind.
  if (!ok) DeleteFileW(WideFromUtf8(path).c_str());
  return ok;
}

bool MoveReplacing(const std::string& from, const std::string& to) {
  // Copying is not allowed for, so a move to another volume fails.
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

std::vector<std::string> FilesMatching(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(WideFromUtf8(folder + "/" + pattern).c_str(), &found);
  // An empty list stands both for no match and for a folder that can't be searched.
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    // Bare names without the folder, in the order the file system gives them.
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(Utf8FromWide(found.cFileName));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}
