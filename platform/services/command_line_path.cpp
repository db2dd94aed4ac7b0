#include "platform/services/command_line_path.h"

#include <algorithm>
#include <cstdlib>

std::string CommandLinePath(const char* argument) {
  const char* home = std::getenv("HOME");
  std::string path = argument;
  if (argument[0] == '~' && argument[1] == '/' && home && *home) {
    path = home;
    if (path.back() == '/') path.pop_back();
    path += argument + 1;
  }
#ifdef _WIN32
  // Windows takes either separator, and its users write '\\'; the program
  // takes a path's folder at its last '/'.
  std::replace(path.begin(), path.end(), '\\', '/');
#endif
  return path;
}
