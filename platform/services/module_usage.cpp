// Replaced on Windows by windows/module_usage.cpp.
// The module usage count: whether another copy runs, told by an exclusive
// flock on a lock file that each copy holds for its whole run.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/reset_pieces.h"
#include "platform/services/services.h"
#include "platform/services/xdg_paths.h"

namespace {

bool hostWindow = false;
int lockDescriptor = -1;
int usage = 0;  // 0 until the first call
std::string lockInUse;  // set by the first call

// /tmp is shared by all users: each has a lock of their own.
std::string SharedLockName() {
  return "/tmp/quillfathom-" + std::to_string(getuid()) + ".lock";
}

// The runtime folder's lock first, then the shared folder's.
std::vector<std::string> LockNames() {
  std::vector<std::string> names;
  const std::string runtime = RuntimeDir();
  if (!runtime.empty()) names.push_back(runtime + "/quillfathom.lock");
  names.push_back(SharedLockName());
  return names;
}

enum class Lock { Taken, HeldElsewhere, Unusable };

Lock TryLock(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Lock::Unusable;
  // A file someone else made in a shared directory is not our lock: taking
  // it would let them keep us from ever running.
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
    close(fd);
    return Lock::Unusable;
  }
  int result;
  do {
    result = flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return held ? Lock::HeldElsewhere : Lock::Unusable;
  }
  lockDescriptor = fd;  // held until the process ends
  return Lock::Taken;
}

}  // namespace

void RunInHostWindow() { hostWindow = true; }

bool RunsInHostWindow() { return hostWindow; }

void ForgetHostWindow() { hostWindow = false; }

std::string ModuleLockPath() { return lockInUse.empty() ? LockNames().front() : lockInUse; }

int GetModuleUsage() {
  if (usage != 0) return usage;
  usage = 1;
  if (hostWindow) return usage;
  // A runtime folder that is missing, is a file or cannot hold the lock
  // must not let a second copy run: every copy then meets in /tmp.
  for (const std::string& path : LockNames()) {
    const Lock lock = TryLock(path);
    if (lock == Lock::Unusable) continue;
    lockInUse = path;
    if (lock == Lock::HeldElsewhere) usage = 2;
    break;
  }
  return usage;
}
