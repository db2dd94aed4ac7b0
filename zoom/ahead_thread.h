// The engine's thread for the work its arithmetic does ahead (the next
// reference orbit of a deep zoom), so that a step never computes a slice
// of it. Made with the engine, started with the first piece of work and
// joined with the engine: it waits, idle, between pieces.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/ahead_runner.h"

class AheadThread : public AheadRunner {
 public:
  AheadThread() = default;
  // Joins the thread. The work must have returned or be about to (its
  // owner has asked it to stop and waited, or will not wait for it).
  ~AheadThread() override;
  AheadThread(const AheadThread&) = delete;
  AheadThread& operator=(const AheadThread&) = delete;

  void Start(void (*work)(void*), void* context) override;
  void Wait() override;

 private:
  void Serve();

  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  // The work to run, under mutex_; null once it has returned.
  void (*work_)(void*) = nullptr;
  void* context_ = nullptr;
  bool stopping_ = false;
};
