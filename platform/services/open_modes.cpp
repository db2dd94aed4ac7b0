// Replaced on Windows by windows/open_modes.cpp.
// The open flags and the link check in POSIX terms.
#include "platform/services/open_modes.h"

#include <fcntl.h>
#include <sys/stat.h>

const int kOpenToRead = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
const int kOpenToWrite = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

bool IsLinkAtName(const char* path) {
  struct stat info;
  return lstat(path, &info) == 0 && S_ISLNK(info.st_mode);
}
