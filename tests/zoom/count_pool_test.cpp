// The count pool: every part of a run done once, by the run it belongs to,
// however late a helper wakes; and on every thread in the long double
// precision of the engine's.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "tests/platform/full_precision.h"
#include "zoom/count_pool.h"

namespace {

struct Tally {
  std::vector<std::atomic<int>> done;
  std::atomic<int> run{0};
  std::atomic<int> wrongRun{0};
  std::atomic<int> imprecise{0};
  explicit Tally(int parts) : done(static_cast<size_t>(parts)) {}
};

// Each run's parts record its number: a part done for a run that has
// returned shows as a wrong run, or as a part done twice.
struct Job {
  Tally* tally;
  int run;
};

void DoPart(void* context, int part) {
  const Job& job = *static_cast<const Job*>(context);
  if (job.run != job.tally->run) ++job.tally->wrongRun;
  if (!CountsAtFullPrecision()) ++job.tally->imprecise;
  ++job.tally->done[static_cast<size_t>(part)];
}

TEST(CountPool, EachRunDoesEachOfItsPartsOnce) {
  constexpr int kMostParts = 67;
  Tally tally(kMostParts);
  CountPool pool(4);
  EXPECT_EQ(pool.Threads(), 4);
  // Short runs back to back, one part up to many per thread, so that
  // helpers are often still waking for a run that is over.
  for (int run = 1; run <= 3000; ++run) {
    const int parts = 1 + run % kMostParts;
    for (std::atomic<int>& d : tally.done) d = 0;
    tally.run = run;
    Job job{&tally, run};
    pool.Run(parts, DoPart, &job);
    for (int part = 0; part < kMostParts; ++part) {
      ASSERT_EQ(tally.done[static_cast<size_t>(part)], part < parts ? 1 : 0)
          << "run " << run << ", part " << part;
    }
  }
  EXPECT_EQ(tally.wrongRun, 0);
  EXPECT_EQ(tally.imprecise, 0);
}

}  // namespace
