// The file search and the file tests of the services.
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "platform/services/services.h"

namespace {

// stat follows symbolic links, so a link to a regular file counts; a directory, a device, a FIFO
// or any failure of stat gives false.
bool IsOrdinaryFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string Joined(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  return directory.back() == '/' ? directory + name : directory + "/" + name;
}

}  // namespace

// The name as given wins over the directories, which are tried in order until one holds a regular
// file; an empty result means nothing was found.
std::string SearchFile(const std::string& name, const std::vector<std::string>& directories) {
  if (name.empty()) return {};
  if (IsOrdinaryFile(name)) return name;
  // An absolute name is complete, so it is not joined to the directories.
  if (name[0] == '/') return {};
  for (const std::string& directory : directories) {
    const std::string candidate = Joined(directory, name);
    if (IsOrdinaryFile(candidate)) return candidate;
  }
  return {};
}

bool FileExists(const std::string& path) { return !path.empty() && IsOrdinaryFile(path); }

int FindFirst(const std::string& path, UINT attribute) {
  constexpr int kFileNotFound = 2;
  constexpr int kPathNotFound = 3;
  constexpr int kAccessDenied = 5;
  constexpr int kNoMoreFiles = 18;
  struct stat info;
  if (path.empty()) return kFileNotFound;
  if (stat(path.c_str(), &info) == 0) {
    // Only ordinary files carry the archive attribute; nothing else matches.
    return (S_ISREG(info.st_mode) && (attribute & FA_ARCHIVE)) ? 0 : kNoMoreFiles;
  }
  switch (errno) {
    case ENOENT: {
      const size_t slash = path.find_last_of('/');
      // With no slash the parent is the working directory, with only a leading one the root: just
      // the file is missing.
      if (slash == std::string::npos || slash == 0) return kFileNotFound;
      struct stat parent;
      const std::string directory = path.substr(0, slash);
      // For /a/b/c, a missing /a/b gives 3 and an existing one gives 2.
      return (stat(directory.c_str(), &parent) == 0 && S_ISDIR(parent.st_mode)) ? kFileNotFound
                                                                               : kPathNotFound;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
      return kPathNotFound;
    case EACCES:
      return kAccessDenied;
    default:
      return kFileNotFound;
  }
}

// Works on the text alone: symbolic links are not resolved and the path need not exist; on an
// error it comes back unchanged.
std::string FullPath(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return path;
  std::string normal = absolute.lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}
