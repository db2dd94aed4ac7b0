#include <gtest/gtest.h>

#include <stdexcept>

#include "scripted_engine.h"

namespace {

using EngineSetupTest = EngineTest;

// The steps divide by side - 1: a side below 2 has no steps at all.
TEST_F(EngineSetupTest, ASideBelowTwoIsRefused) {
  for (const int16_t side : {1, 0, -600}) {
    EXPECT_THROW(ZoomEngine(TestSetup(side)), std::invalid_argument) << "side " << side;
  }
  EXPECT_NO_THROW(ZoomEngine(TestSetup(2)));
}

// Every even row and the one below the last have an entry, whatever the side.
TEST_F(EngineSetupTest, TheColumnBuffersFollowTheSide) {
  for (const int16_t side : {2, 3, 600, 601, 1100, 4000}) {
    ZoomEngine engine(TestSetup(side));
    EXPECT_EQ(engine.ColumnColors.size(), static_cast<size_t>((side + 1) / 2 + 1)) << side;
    EXPECT_EQ(engine.PrevColumnColors.size(), engine.ColumnColors.size()) << side;
  }
}

}  // namespace
