// Replaced on Windows by windows/temporary_file.cpp.
// Temporary files beside the file they replace, and the checks on the name
// they are renamed to.
#include "platform/services/temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/services/temporary_names.h"

namespace {

std::string KindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISSOCK(mode)) return "a socket";
  return "not an ordinary file";
}

}  // namespace

namespace {

// Removes the files of `directory` whose names `ours` accepts that are
// ordinary files of ours nobody holds locked and that `content` accepts
// (read from the start).
template <class Name, class Content>
void RemoveUnheld(const std::string& directory, Name ours, Content content) {
  DIR* folder = opendir(directory.c_str());
  if (!folder) return;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (!ours(name)) continue;
    const std::string path = directory + "/" + name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened, named;
    if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == geteuid() &&
        flock(fd, LOCK_EX | LOCK_NB) == 0 && content(fd) && lstat(path.c_str(), &named) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
      ::unlink(path.c_str());
    }
    ::close(fd);
  }
  closedir(folder);
}

}  // namespace

void RemoveStaleTemporaries(const std::string& directory, const std::string& prefix) {
  RemoveUnheld(
      directory, [&](const std::string& name) { return IsTemporaryOf(name, prefix); },
      [](int) { return true; });
}

void RemoveStalePictureTemporaries(const std::string& directory) {
  RemoveUnheld(directory, IsPictureTemporary, [](int fd) {
    unsigned char head[8];
    const ssize_t got = ::read(fd, head, sizeof head);
    return got >= 0 && BeginsAsPicture(head, static_cast<size_t>(got));
  });
}

// A file that a concurrent clean-up took for stale between its making and
// its locking is no longer in the folder, and another is made.
int LockedTemporary(const std::string& prefix, std::string& temporary) {
  for (;;) {
    temporary = prefix + "XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return -1;
    struct stat info;
    if (flock(fd, LOCK_EX) == 0 && fstat(fd, &info) == 0 && info.st_nlink > 0) return fd;
    ::close(fd);
  }
}

bool FinishTemporary(int fd) {
  // mkostemp makes the file private.
  const mode_t mask = umask(0);
  umask(mask);
  return fchmod(fd, 0666 & ~mask) == 0 && fsync(fd) == 0;
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

std::string ReplaceableProblem(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) {
    // A name whose folder is missing fails later, when the temporary file
    // is made, with the reason.
    return {};
  }
  return S_ISREG(info.st_mode) ? std::string() : KindOf(info.st_mode);
}

bool RenameOverOrdinaryFile(const std::string& temporary, const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) return false;
    // Nothing there: nothing may appear there meanwhile and be replaced.
    if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
      return true;
    }
    if (errno != EEXIST) return false;
    if (lstat(path.c_str(), &info) != 0) return false;
  }
  if (!S_ISREG(info.st_mode)) {
    errno = EEXIST;
    return false;
  }
  return ::rename(temporary.c_str(), path.c_str()) == 0;
}
