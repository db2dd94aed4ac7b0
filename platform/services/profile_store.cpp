// Where the profiles are kept and how a new text takes an old one's place:
// written into a temporary file in the same directory and renamed over the
// old one. A link at the file's name stays a link: its target is what is
// written.
#include "platform/services/profile_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <vector>

#include "platform/services/profile_seam.h"
#include "platform/services/services.h"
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

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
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

namespace {

// A save holds a lock on its temporary file until the file has been renamed
// into place, so one that can be locked was left by a save that died (a
// kill, a power cut) and is removed. Only ordinary files of ours, named as
// ours are, qualify.
void RemoveStaleTemporaries(const std::string& directory, const std::string& prefix) {
  constexpr size_t kUniqueLetters = 6;  // mkostemp's XXXXXX
  DIR* folder = opendir(directory.c_str());
  if (!folder) return;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    const bool ours =
        name.size() == prefix.size() + kUniqueLetters && name.compare(0, prefix.size(), prefix) == 0;
    if (!ours) continue;
    const std::string path = directory + "/" + name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened, named;
    if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == geteuid() &&
        flock(fd, LOCK_EX | LOCK_NB) == 0 && lstat(path.c_str(), &named) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
      ::unlink(path.c_str());
    }
    ::close(fd);
  }
  closedir(folder);
}

// A new temporary file beside `path`, locked; -1 when none can be made.
// A file that a concurrent clean-up took for stale between its making and
// its locking is no longer in the folder, and another is made.
int LockedTemporary(const std::string& prefix, std::string& temporary) {
  for (;;) {
    temporary = prefix + "XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info;
    if (flock(fd, LOCK_EX) == 0 && fstat(fd, &info) == 0 && info.st_nlink > 0) return fd;
    ::close(fd);
  }
}

}  // namespace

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
