// Worker threads: each runs its piece once, and counts in long double at the
// full 64-bit precision the program's first thread has (a thread Windows
// starts has 53 bits until it is told otherwise).
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/services/workers.h"
#include "tests/platform/full_precision.h"

namespace {

TEST(WorkerThreads, EveryThreadRunsItsPieceOnceAtFullPrecision) {
  ASSERT_TRUE(CountsAtFullPrecision()) << "the first thread";
  constexpr int kThreads = 6;
  std::vector<std::atomic<int>> runs(kThreads);
  std::vector<std::atomic<bool>> precise(kThreads);
  {
    WorkerThreads workers(kThreads, [&](int i) {
      ++runs[static_cast<size_t>(i)];
      precise[static_cast<size_t>(i)] = CountsAtFullPrecision();
    });
    EXPECT_TRUE(workers.WaitFor(60));
  }
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(runs[static_cast<size_t>(i)], 1) << "thread " << i;
    EXPECT_TRUE(precise[static_cast<size_t>(i)]) << "thread " << i;
  }
  EXPECT_GE(ProcessorCount(), 1);
}

}  // namespace
