// Where the profiles are kept and how a new text takes an old one's place:
// written into a temporary file in the same directory and renamed over the
// old one. A link at the file's name stays a link: its target is what is
// written.
#include "platform/services/profile_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <vector>

#include "platform/services/profile_seam.h"
#include "platform/services/services.h"
#include "platform/services/temporary_file.h"
#include "platform/services/xdg_paths.h"

int (*ProfileRename)(const char* from, const char* to) = ::rename;

namespace {

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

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

bool ReplaceProfileText(const std::string& path, const std::string& text) {
  const std::string directory = DirectoryOf(path);
  const size_t slash = path.find_last_of('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string prefix = "." + base + ".";
  RemoveStaleTemporaries(directory, prefix);

  std::string temporary;
  const int fd = LockedTemporary(directory + "/" + prefix, temporary);
  if (fd < 0) return false;
  int why = 0;
  auto step = [&why](bool ok) {
    if (!ok && why == 0) why = errno != 0 ? errno : EIO;
    return ok;
  };
  bool ok = step(WriteAll(fd, text)) && step(fchmod(fd, NewFileMode(path)) == 0) &&
            step(fsync(fd) == 0) && step(ProfileRename(temporary.c_str(), path.c_str()) == 0);
  if (!ok) ::unlink(temporary.c_str());
  // The lock goes with the close, after the rename: until then the file is
  // not stale.
  ok = step(::close(fd) == 0) && ok;
  if (ok) {
    // The rename itself reaches the disk only with the folder.
    const int folder = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      fsync(folder);
      ::close(folder);
    }
  }
  errno = why;
  return ok;
}

std::string ProfilePath(const char* fileName) {
  const std::string name = fileName ? fileName : "";
  if (!name.empty() && name[0] == '/') return name;
  return ConfigHome() + "/quillfathom/" + name;
}
