// The zoom's pace by the clock, on simulated displays: a saver loop that
// presents each step at the display's next refresh, late by a few
// milliseconds of work and jitter, and waits for the clock when no step is
// due.
#include "platform/framework/step_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

struct PacedRun {
  int64_t steps = 0;
  double seconds = 0;
  std::map<int, int> refreshesTaking;  // steps a shown refresh took -> how many
};

// `seconds` of a display at `hz`, whose refreshes come `late` after
// each vsync (a step's work and the present) plus up to 3 ms of jitter.
PacedRun Simulate(double hz, double seconds, double late) {
  StepClock clock;
  PacedRun run;
  const double period = 1 / hz;
  uint32_t noise = 12345;
  auto jitter = [&noise] {
    noise = noise * 1103515245u + 12345u;
    return static_cast<double>((noise >> 16) % 3000) * 1e-6;
  };
  int64_t refresh = 0;
  while (refresh * period < seconds) {
    double now = refresh * period + late + jitter();
    int due = clock.Take(now);
    if (due == 0) {
      now = std::max(now, clock.NextDue());
      due = clock.Take(now);
      EXPECT_GT(due, 0) << "at the time the clock named, a step is due";
    }
    run.steps += due;
    ++run.refreshesTaking[due];
    // The step shows at the first refresh after its work is done.
    refresh = static_cast<int64_t>(std::floor((now + 0.002) / period)) + 1;
  }
  run.seconds = refresh * period;
  return run;
}

TEST(StepClockTest, SixtyStepsASecondAtEveryRefreshRate) {
  const struct {
    double hz;
    // Of the refreshes shown, in per cent: those taking one step at least,
    // those taking two at least and at most.
    int one, leastTwo, mostTwo;
  } cases[] = {
      {60, 100, 0, 0},  // one step each, as the refreshes come
      {59.94, 99, 0, 1},  // one refresh in a thousand catches up with the clock
      {75, 100, 0, 0},  {120, 100, 0, 0}, {144, 100, 0, 0}, {165, 100, 0, 0},
      {240, 100, 0, 0},
      {50, 75, 15, 25},  // 1.2 a refresh
      {30, 0, 99, 100},  // two each, after the first
  };
  for (const auto& c : cases) {
    PacedRun run = Simulate(c.hz, 20, 0.0015);
    const double rate = run.steps / run.seconds;
    EXPECT_NEAR(rate, kZoomStepsPerSecond, 0.1) << c.hz << " Hz";
    int shown = 0;
    for (const auto& [steps, count] : run.refreshesTaking) shown += count;
    EXPECT_GE(run.refreshesTaking[1] * 100, c.one * shown) << c.hz << " Hz";
    EXPECT_GE(run.refreshesTaking[2] * 100, c.leastTwo * shown) << c.hz << " Hz";
    EXPECT_LE(run.refreshesTaking[2] * 100, c.mostTwo * shown) << c.hz << " Hz";
    EXPECT_EQ(run.refreshesTaking.count(3), 0u) << c.hz << " Hz";
  }
}

TEST(StepClockTest, AZoomHeldUpGoesOnFromWhereItIsWithoutRacing) {
  StepClock clock;
  EXPECT_EQ(clock.Take(10.0), 1);
  EXPECT_EQ(clock.Take(10.0 + 1 / 60.0), 1);
  // Half a second with nothing shown: two steps, then one a sixtieth again.
  EXPECT_EQ(clock.Take(10.5), kMostStepsPerRefresh);
  EXPECT_EQ(clock.Take(10.5 + 0.002), 0);
  EXPECT_NEAR(clock.NextDue(), 10.5 + 0.5 / 60, 1e-9);
  EXPECT_EQ(clock.Take(10.5 + 1 / 60.0), 1);
  EXPECT_EQ(clock.Taken(), 5);
  EXPECT_NEAR(clock.DueAt(4), 10.5 + 1 / 60.0, 1e-9);
}

}  // namespace
