// The module usage count: whether another copy runs for this logon, told
// by a named mutex that each copy holds for its whole run. The name is in
// the logon's own (Local\) namespace, so a copy on another user's desktop
// (a fast user switch) does not keep this one from running.
#include "platform/services/services.h"
#include "platform/native/win32/process.h"

namespace {

constexpr const char* kMutexName = "Local\\Quillfathom";

bool hostWindow = false;
int usage = 0;  // 0 until the first call

}  // namespace

void RunInHostWindow() { hostWindow = true; }

bool RunsInHostWindow() { return hostWindow; }

void ForgetHostWindow() { hostWindow = false; }

std::string ModuleLockPath() { return kMutexName; }

int GetModuleUsage() {
  if (usage != 0) return usage;
  usage = 1;
  if (hostWindow) return usage;
  bool heldElsewhere = false;
  if (HoldNamedMutex(kMutexName, heldElsewhere) && heldElsewhere) usage = 2;
  return usage;
}

// The mutex records nobody: there is no process to end.
int StopRunningCopy(std::string& message) {
  message = "--stop is not available on Windows";
  return 1;
}
