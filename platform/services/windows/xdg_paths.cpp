// Windows has no XDG base directories: the program's files are all in its
// folder of the roaming application data, and the single-copy lock is a
// mutex, not a file in a runtime folder.
#include "platform/services/xdg_paths.h"

#include <cerrno>

#include "platform/native/win32/files.h"

std::string ConfigHome() { return RoamingAppDataFolder(); }

std::string DataHome() { return RoamingAppDataFolder(); }

std::vector<std::string> DataDirs() { return {}; }

std::string RuntimeDir() { return {}; }

bool MakeDirectories(const std::string& path) {
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  // A drive ("C:") or a share's root is there or not; it is never made.
  const size_t slash = path.find_last_of("/\\");
  if (slash != std::string::npos && slash > 0) {
    const std::string parent = path.substr(0, slash);
    const bool root = parent.size() == 2 && parent[1] == ':';
    if (!root && !MakeDirectories(parent)) return false;
  }
  return MakeFolder(path);
}
