// Threads for work that divides into independent pieces (the rows of a
// render). The work itself decides how the pieces are shared out; this
// only starts the threads, tells when all are done and joins them.
#pragma once

#include <functional>
#include <memory>

// The processors this process may run on, at least 1.
int ProcessorCount();

// Makes the calling thread count as the program's first thread does: long
// double at the x87's full 64-bit precision, whatever the thread started
// with. Every worker thread does it before its work.
void PrepareCountingThread();

class WorkerThreads {
 public:
  // Starts `count` threads (at least 1), thread i running work(i) once.
  WorkerThreads(int count, std::function<void(int)> work);
  // Waits for every thread and joins it.
  ~WorkerThreads();
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;

  // True once every thread's work has returned; waits at most `seconds`.
  bool WaitFor(double seconds);

 private:
  struct State;
  std::unique_ptr<State> state_;
};
