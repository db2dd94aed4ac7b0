#include "zoom/ahead_thread.h"

#include "platform/services/workers.h"

AheadThread::~AheadThread() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void AheadThread::Start(void (*work)(void*), void* context) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    work_ = work;
    context_ = context;
  }
  if (!thread_.joinable()) {
    thread_ = std::thread([this] {
      // The orbit's tables are long doubles: they must round as on the
      // engine's thread.
      PrepareCountingThread();
      Serve();
    });
    return;
  }
  wake_.notify_one();
}

void AheadThread::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return work_ == nullptr; });
}

void AheadThread::Serve() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || work_ != nullptr; });
    // A piece of work begun is done before the thread ends, so that a
    // waiter never waits for work nobody will do.
    if (work_ == nullptr) return;
    void (*work)(void*) = work_;
    void* context = context_;
    lock.unlock();
    work(context);
    lock.lock();
    work_ = nullptr;
    done_.notify_all();
  }
}
