// The POSIX calls the unit tests make, for the Windows build: environment
// variables, scratch folders and mkdir with a mode. Included ahead of every
// unit test's file there (cmake/QuillTests.cmake).
#pragma once

#include <direct.h>
#include <io.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>

// A test moves the configuration and data homes with the XDG variables; on
// Windows both are %APPDATA%, which moves with them.
inline bool MovesAppData(const char* name) {
  return std::strcmp(name, "XDG_CONFIG_HOME") == 0 || std::strcmp(name, "XDG_DATA_HOME") == 0;
}

inline int setenv(const char* name, const char* value, int overwrite) {
  if (!overwrite && getenv(name)) return 0;
  if (MovesAppData(name)) _putenv_s("APPDATA", value);
  return _putenv_s(name, value);
}

inline int unsetenv(const char* name) { return _putenv_s(name, ""); }

inline int mkdir(const char* path, unsigned) { return _mkdir(path); }

// The XXXXXX at the end made unique, and the folder made.
inline char* mkdtemp(char* pattern) {
  if (_mktemp_s(pattern, std::strlen(pattern) + 1) != 0) return nullptr;
  return _mkdir(pattern) == 0 ? pattern : nullptr;
}
