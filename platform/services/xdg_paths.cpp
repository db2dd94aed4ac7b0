// Replaced on Windows by windows/xdg_paths.cpp.
// The XDG base directories and a mkdir -p.
#include "platform/services/xdg_paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  // An unset, empty or relative HOME falls through to the password entry, and "/" is the last
  // resort, so the result is absolute either way.
  if (home && home[0] == '/') return home;
  if (const passwd* entry = getpwuid(getuid())) {
    if (entry->pw_dir && entry->pw_dir[0] == '/') return entry->pw_dir;
  }
  return "/";
}

// Unset, empty and relative values all come back empty, so callers have one case to test.
std::string AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  return (value && value[0] == '/') ? std::string(value) : std::string();
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string HomeRelative(const char* variable, const char* fallback) {
  std::string value = AbsoluteVariable(variable);
  if (value.empty()) value = WithoutTrailingSlashes(HomeDirectory()) + "/" + fallback;
  return WithoutTrailingSlashes(value);
}

}  // namespace

std::string ConfigHome() { return HomeRelative("XDG_CONFIG_HOME", ".config"); }

std::string DataHome() { return HomeRelative("XDG_DATA_HOME", ".local/share"); }

std::vector<std::string> DataDirs() {
  const char* value = std::getenv("XDG_DATA_DIRS");
  const std::string list = (value && value[0]) ? value : "/usr/local/share:/usr/share";
  std::vector<std::string> dirs;
  size_t start = 0;
  // The bound is inclusive because start may equal the size after a trailing colon: "/a:" gives
  // "/a", then an empty entry at 3 that is dropped, and start 4 ends the loop.
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    const std::string entry = list.substr(start, end - start);
    if (!entry.empty() && entry[0] == '/') dirs.push_back(WithoutTrailingSlashes(entry));
    start = end + 1;
  }
  return dirs;
}

std::string RuntimeDir() { return WithoutTrailingSlashes(AbsoluteVariable("XDG_RUNTIME_DIR")); }

bool MakeDirectories(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return true;
    errno = ENOTDIR;  // so that a caller can say why
    return false;
  }
  const size_t slash = path.find_last_of('/');
  // Parents are made first, by recursion. A slash at 0 stops it, so "/a" never asks for an empty
  // parent.
  if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash))) {
    return false;
  }
  // EEXIST is no failure by itself: another process may have made the folder since the first stat,
  // or "/a/b/" recursed into "/a/b" and made it. The second stat settles whether it is a
  // directory.
  if (mkdir(path.c_str(), 0777) == 0 || errno == EEXIST) {
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
    errno = ENOTDIR;
  }
  return false;
}
