// The module usage count: whether another copy runs, told by an exclusive
// flock on a lock file that each copy holds for its whole run.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/services.h"
#include "platform/xdg_paths.h"

namespace {

bool hostWindow = false;
int lockDescriptor = -1;
int usage = 0;  // 0 until the first call

std::string LockName() {
  const std::string runtime = RuntimeDir();
  if (!runtime.empty()) return runtime + "/quillfathom.lock";
  // /tmp is shared by all users: each has a lock of their own.
  return "/tmp/quillfathom-" + std::to_string(getuid()) + ".lock";
}

}  // namespace

void RunInHostWindow() { hostWindow = true; }

std::string ModuleLockPath() { return LockName(); }

int GetModuleUsage() {
  if (usage != 0) return usage;
  usage = 1;
  if (hostWindow) return usage;
  const std::string path = LockName();
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return usage;
  // A file someone else made in a shared directory is not our lock: taking
  // it would let them keep us from ever running.
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
    close(fd);
    return usage;
  }
  int result;
  do {
    result = flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    close(fd);
    usage = errno == EWOULDBLOCK ? 2 : 1;
    return usage;
  }
  lockDescriptor = fd;  // held until the process ends
  return usage;
}
