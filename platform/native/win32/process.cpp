/*
 * Wraps process-wide Win32 services so that callers need no system headers: a named mutex, a
 * processor count, console events and slim locks. The console handler is one pointer for the whole
 * process, so a later registration replaces the earlier one. Locks and conditions are storage
 * owned by the caller and passed as untyped pointers.
 */
#include "platform/native/win32/process.h"

#include <windows.h>

#include "platform/native/win32/text.h"

namespace {

void (*consoleHandler)() = nullptr;

// FALSE passes the event on to the next handler, in the end the system's own, which ends the
// process.
BOOL WINAPI ConsoleEvent(DWORD) {
  if (!consoleHandler) return FALSE;
  consoleHandler();
  return TRUE;
}

}  // namespace

bool HoldNamedMutex(const std::string& name, bool& heldElsewhere) {
  SetLastError(ERROR_SUCCESS);
  // Never closed: the mutex lives as long as the process.
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, WideFromUtf8(name).c_str());
  heldElsewhere = GetLastError() == ERROR_ALREADY_EXISTS;
  if (!mutex) {
    // Access denied: a mutex of that name exists in another security
    // context of this logon, so a copy runs there.
    heldElsewhere = GetLastError() == ERROR_ACCESS_DENIED;
    return heldElsewhere;
  }
  return true;
}

int AffinityProcessorCount() {
  DWORD_PTR process = 0, system = 0;
  int count = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) {
    // Each round clears the lowest set bit: 1011, 1010, 1000, 0 counts 3.
    for (; process; process &= process - 1) ++count;
  }
  // The mask can be 0 for a process spread over several processor groups.
  if (count > 0) return count;
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwNumberOfProcessors > 0 ? static_cast<int>(info.dwNumberOfProcessors) : 1;
}

void OnConsoleEnd(void (*handler)()) {
  // Set before registering, so that the first event finds it.
  consoleHandler = handler;
  SetConsoleCtrlHandler(ConsoleEvent, TRUE);
}

// Lets a caller keep either one in a zeroed word the size of a pointer.
static_assert(sizeof(SRWLOCK) == sizeof(void*) && sizeof(CONDITION_VARIABLE) == sizeof(void*));

void SlimLockTake(void* lock) { AcquireSRWLockExclusive(static_cast<SRWLOCK*>(lock)); }
void SlimLockRelease(void* lock) { ReleaseSRWLockExclusive(static_cast<SRWLOCK*>(lock)); }

// Lets the lock go while asleep and holds it again on return. Wakes can be spurious, so the caller
// must test its condition again in a loop.
void SlimConditionSleep(void* condition, void* lock) {
  SleepConditionVariableSRW(static_cast<CONDITION_VARIABLE*>(condition), static_cast<SRWLOCK*>(lock),
                            INFINITE, 0);
}

void SlimConditionWake(void* condition, bool all) {
  if (all) {
    WakeAllConditionVariable(static_cast<CONDITION_VARIABLE*>(condition));
  } else {
    WakeConditionVariable(static_cast<CONDITION_VARIABLE*>(condition));
  }
}
