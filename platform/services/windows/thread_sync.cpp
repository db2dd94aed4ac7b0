// ThreadLock and ThreadCondition on Windows: the system's slim reader/writer
// lock, taken exclusively, and its condition variable, both all zeros when
// new and needing no clean-up.
#include <cstring>

#include "platform/native/win32/process.h"
#include "platform/services/thread_sync.h"

ThreadLock::ThreadLock() { std::memset(state_, 0, sizeof state_); }
ThreadLock::~ThreadLock() = default;
void ThreadLock::lock() { SlimLockTake(state_); }
void ThreadLock::unlock() { SlimLockRelease(state_); }

ThreadCondition::ThreadCondition() { std::memset(state_, 0, sizeof state_); }
ThreadCondition::~ThreadCondition() = default;

void ThreadCondition::wait(std::unique_lock<ThreadLock>& lock) {
  SlimConditionSleep(state_, lock.mutex()->state_);
}

void ThreadCondition::notify_one() { SlimConditionWake(state_, false); }
void ThreadCondition::notify_all() { SlimConditionWake(state_, true); }
