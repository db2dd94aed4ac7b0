// Replaced on Windows by windows/module_usage.cpp.
// The module usage count: whether another copy runs, told by an exclusive
// flock on a lock file that each copy holds for its whole run, and which
// holds the holder's process id for --stop. A new holder writes its id only
// once it has the lock, so for a moment the file still names the holder
// before it: --stop signals an id only when the kernel's lock table says
// that process holds the lock.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/sysmacros.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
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
  // Who holds it, for --stop; a lock whose id cannot be written is a lock
  // all the same.
  const std::string id = std::to_string(getpid()) + "\n";
  if (ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = pwrite(fd, id.data(), id.size(), 0);
  }
  return Lock::Taken;
}

enum class Holds { Yes, No, Unknown };

// Whether process `pid` (any process for 0) holds a flock on the file
// `info` describes, as /proc/locks lists the locks held (a waiter's line
// starts "N: ->"). Looking there takes no lock: a probe lock of our own,
// however short, would turn away a copy starting at that moment.
Holds HoldsFlock(pid_t pid, const struct stat& info) {
  std::ifstream locks("/proc/locks");
  if (!locks) return Holds::Unknown;
  char file[64];
  std::snprintf(file, sizeof file, "%02x:%02x:%llu", major(info.st_dev), minor(info.st_dev),
                static_cast<unsigned long long>(info.st_ino));
  const std::string wanted = std::to_string(pid);
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream fields(line);
    std::string number, kind, mode, access, owner, where;
    if (!(fields >> number >> kind >> mode >> access >> owner >> where)) continue;
    if (kind == "FLOCK" && (pid == 0 || owner == wanted) && where == file) return Holds::Yes;
  }
  return Holds::No;
}

// Whether the lock file `fd` is held, where the kernel's lock table cannot
// be read: by a shared lock tried and let go at once.
bool HeldByProbe(int fd) {
  if (flock(fd, LOCK_SH | LOCK_NB) == 0) {
    flock(fd, LOCK_UN);
    return false;
  }
  return errno == EWOULDBLOCK;
}

// The lock a copy would take at `path`: false when it could take none
// there (as TryLock finds). Else whether some process holds it, with its
// recorded id in `holder` (0 when none can be read, or when the id recorded
// is not the holder's: a new holder has not written its own yet).
bool LookAtLock(const std::string& path, bool& held, pid_t& holder) {
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
    close(fd);
    return false;
  }
  const Holds anyone = HoldsFlock(0, info);
  held = anyone == Holds::Unknown ? HeldByProbe(fd) : anyone == Holds::Yes;
  holder = 0;
  if (held) {
    char text[24] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    char* end = nullptr;
    const long id = n > 0 ? std::strtol(text, &end, 10) : 0;
    holder = end && *end == '\n' && id > 1 ? static_cast<pid_t>(id) : 0;
    if (holder != 0 && HoldsFlock(holder, info) == Holds::No) holder = 0;
  }
  close(fd);
  return true;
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

int StopRunningCopy(std::string& message) {
  // A copy that ends lets its lock go: a moment's wait for that, so that
  // what runs after --stop (a screen locker) finds the screen free.
  constexpr auto kWaitForEnd = std::chrono::seconds(5);
  constexpr auto kLookAgain = std::chrono::milliseconds(20);
  // A copy that has just taken the lock writes its id within a moment.
  constexpr auto kWaitForId = std::chrono::seconds(1);
  // The first place a copy could take its lock is where this user's copy
  // runs: the next one is another setting's (or, in /tmp, another
  // session's without a runtime folder).
  for (const std::string& path : LockNames()) {
    bool held = false;
    pid_t holder = 0;
    if (!LookAtLock(path, held, holder)) continue;
    if (!held) break;
    const auto idDue = std::chrono::steady_clock::now() + kWaitForId;
    while (holder == 0 && std::chrono::steady_clock::now() < idDue) {
      std::this_thread::sleep_for(kLookAgain);
      if (!LookAtLock(path, held, holder) || !held) break;
    }
    if (!held) break;
    if (holder == 0 || kill(holder, SIGTERM) != 0) {
      message = "the running saver's process id cannot be read from " + path;
      return 1;
    }
    const auto until = std::chrono::steady_clock::now() + kWaitForEnd;
    while (LookAtLock(path, held, holder) && held && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(kLookAgain);
    }
    return 0;
  }
  message = "no saver is running";
  return 1;
}
