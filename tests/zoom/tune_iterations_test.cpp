/*
 * Scripts the escape counts that the limit tuning samples, then checks the limit it settles on,
 * where it stops and which points it visits; the engine's records of points and limits serve as
 * evidence.
 */
#include <gtest/gtest.h>

#include <vector>

#include "scripted_engine.h"

namespace {

using TuneIterationsTest = EngineTest;

TEST_F(TuneIterationsTest, NewLimitIsTheCountTwoSamplesBeforeTheStop) {
  const struct {
    std::vector<int16_t> counts;  // c0, c1, ... under the limit 1000
    int16_t limit;
  } cases[] = {
      {{700, 650}, 700},
      {{180, 190, 185}, 180},
      {{300, 400, 500, 1000}, 400},
      {{220, 220, 220, 210}, 220},  // equal counts do not stop the walk
      {{135, 100}, 135},            // the old limit stays
      {{1000}, 135},                // no escape within 1000
      {{999, 1000}, 999},
      {{140, 150, 160, 170, 180, 2}, 170},
      {{20, 10}, 50},               // kept within 50 ... 1000
  };
  for (const auto& c : cases) {
    ScriptedEngine w(40);
    w.MaxIterations = 135;
    w.AutoTune = 1;
    w.Script = c.counts;
    // Reached only once the script is used up, so a late stop fails here; 2 is below every
    // scripted count before it, and that drop ends the walk.
    w.CountOf = [](ComplexPoint) -> int16_t {
      ADD_FAILURE() << "the walk went on after its stopping sample";
      return 2;
    };
    w.TuneIterations(3, 0, 135);
    EXPECT_EQ(w.MaxIterations, c.limit) << "c0 " << c.counts[0];
    EXPECT_EQ(w.AutoTune, 0);
    // An early stop leaves scripted counts unused and shows up here.
    EXPECT_EQ(w.Points.size(), c.counts.size());
    for (int32_t limit : w.Limits) EXPECT_EQ(limit, 1000);
  }
}

TEST_F(TuneIterationsTest, WalksDownTheColumnOneRowAtATime) {
  for (int16_t row : {0, 100}) {
    ScriptedEngine w(600);
    w.TargetView = {-1, 1, -0.75L, 1.25L};
    w.StepX = 2.0L / 599;
    w.StepY = 2.0L / 599;
    w.MaxIterations = 200;
    // The drop from 320 to 5 stops the walk at the fourth sample, so the limit becomes the second,
    // 310.
    w.Script = {300, 310, 320, 5};
    w.TuneIterations(150, row, 200);

    ASSERT_EQ(w.Points.size(), 4u);
    // Sample 0 is the starting row itself, counted again.
    for (int16_t k = 0; k <= 3; ++k) {
      EXPECT_EQ(w.Points[k].Re, PixelRe(150, w.StepX, w.TargetView));
      EXPECT_EQ(w.Points[k].Im, PixelIm(static_cast<int16_t>(row + k), w.StepY, w.TargetView))
          << "row " << row << ", sample " << k;
    }
    EXPECT_EQ(w.MaxIterations, 310);
  }
}

}  // namespace
