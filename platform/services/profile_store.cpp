// Replaced on Windows by windows/profile_store.cpp.
// Where the profiles are kept, and the POSIX steps of putting a new text in
// an old one's place (profile_replace.cpp takes them in order). A link at
// the file's name stays a link: its target is what is written.
#include "platform/services/profile_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <vector>

#include "platform/services/profile_seam.h"
#include "platform/services/profile_steps.h"
#include "platform/services/services.h"
#include "platform/services/temporary_file.h"
#include "platform/services/xdg_paths.h"

int (*ProfileRename)(const char* from, const char* to) = ::rename;

namespace {

mode_t NewFileMode(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string WrittenPath(const std::string& path) {
  constexpr int kMostLinks = 40;
  std::string at = path;
  for (int hops = 0; hops < kMostLinks; ++hops) {
    std::vector<char> target(PATH_MAX + 1);
    const ssize_t n = readlink(at.c_str(), target.data(), target.size() - 1);
    if (n < 0) return at;  // no link: the file itself, or nothing yet
    const std::string next(target.data(), static_cast<size_t>(n));
    at = next[0] == '/' ? next : DirectoryOf(at) + "/" + next;
  }
  errno = ELOOP;
  return {};
}

bool WriteWhole(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool SettleTemporary(int fd, const std::string& path) {
  return fchmod(fd, NewFileMode(path)) == 0 && fsync(fd) == 0;
}

void RemoveTemporary(const std::string& temporary) { ::unlink(temporary.c_str()); }

bool CloseTemporary(int fd) { return ::close(fd) == 0; }

void SettleFolder(const std::string& directory) {
  const int folder = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    ::close(folder);
  }
}

std::string ProfilePath(const char* fileName) {
  const std::string name = fileName ? fileName : "";
  if (!name.empty() && name[0] == '/') return name;
  return ConfigHome() + "/quillfathom/" + name;
}
