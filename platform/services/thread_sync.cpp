// Replaced on Windows by windows/thread_sync.cpp.
// ThreadLock and ThreadCondition on Linux: std::mutex and
// std::condition_variable, made in the objects' own storage.
#include "platform/services/thread_sync.h"

#include <condition_variable>
#include <new>

namespace {

std::mutex& MutexIn(unsigned char* state) { return *std::launder(reinterpret_cast<std::mutex*>(state)); }
std::condition_variable& ConditionIn(unsigned char* state) {
  return *std::launder(reinterpret_cast<std::condition_variable*>(state));
}

}  // namespace

static_assert(sizeof(std::mutex) <= 64 && alignof(std::mutex) <= 16);
static_assert(sizeof(std::condition_variable) <= 64 && alignof(std::condition_variable) <= 16);

ThreadLock::ThreadLock() { new (state_) std::mutex; }
ThreadLock::~ThreadLock() { MutexIn(state_).~mutex(); }
void ThreadLock::lock() { MutexIn(state_).lock(); }
void ThreadLock::unlock() { MutexIn(state_).unlock(); }

ThreadCondition::ThreadCondition() { new (state_) std::condition_variable; }
ThreadCondition::~ThreadCondition() { ConditionIn(state_).~condition_variable(); }

void ThreadCondition::wait(std::unique_lock<ThreadLock>& lock) {
  // The held ThreadLock's mutex, lent to the standard wait and taken back.
  std::unique_lock<std::mutex> held(MutexIn(lock.mutex()->state_), std::adopt_lock);
  ConditionIn(state_).wait(held);
  held.release();
}

void ThreadCondition::notify_one() { ConditionIn(state_).notify_one(); }
void ThreadCondition::notify_all() { ConditionIn(state_).notify_all(); }
