// A lock and a condition variable for threads that hand work to each other
// thousands of times a second (the count pool's runs). On Linux they are
// the standard library's own. On Windows those go through the posix-thread
// runtime, whose contended waits and wakes are kernel events: under Wine
// each is a round trip to the wine server, about 60 us for a wake and its
// answer. These are the system's slim lock and condition variable there,
// which Wine runs on futexes of the host, about 4 us.
#pragma once

#include <mutex>

class ThreadLock {
 public:
  ThreadLock();
  ~ThreadLock();
  ThreadLock(const ThreadLock&) = delete;
  ThreadLock& operator=(const ThreadLock&) = delete;

  void lock();
  void unlock();

 private:
  friend class ThreadCondition;
  // The system's lock, made in place (room for std::mutex on Linux).
  alignas(16) unsigned char state_[64];
};

class ThreadCondition {
 public:
  ThreadCondition();
  ~ThreadCondition();
  ThreadCondition(const ThreadCondition&) = delete;
  ThreadCondition& operator=(const ThreadCondition&) = delete;

  // Releases the held lock while asleep and holds it again on waking; may
  // wake without a notify.
  void wait(std::unique_lock<ThreadLock>& lock);
  template <class Ready>
  void wait(std::unique_lock<ThreadLock>& lock, Ready ready) {
    while (!ready()) wait(lock);
  }
  void notify_one();
  void notify_all();

 private:
  alignas(16) unsigned char state_[64];
};
