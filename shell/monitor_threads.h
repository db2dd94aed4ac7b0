// The threads the monitors' zooms count on: one for each monitor but the
// primary, whose counts stay on the program's thread. A round hands every
// monitor its job at once, monitor k always to thread k, and returns when
// all are done. The threads are made once and wait between rounds, so a
// round allocates nothing; they end with the object.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class MonitorThreads {
 public:
  explicit MonitorThreads(int monitors);
  ~MonitorThreads();
  MonitorThreads(const MonitorThreads&) = delete;
  MonitorThreads& operator=(const MonitorThreads&) = delete;

  int Monitors() const { return static_cast<int>(threads_.size()) + 1; }
  // job(context, k) for every monitor k, k = 0 on the calling thread.
  void Run(void (*job)(void*, int), void* context);

 private:
  void Serve(int monitor);

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  // Under mutex_: the latest round, its job, the threads still in it.
  uint64_t round_ = 0;
  void (*job_)(void*, int) = nullptr;
  void* context_ = nullptr;
  int unfinished_ = 0;
  bool stopping_ = false;
};
