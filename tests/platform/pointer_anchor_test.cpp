// The first real pointer position is where the program thinks the pointer
// started; moves count from there.
#include "platform/framework/pointer_anchor.h"

#include <gtest/gtest.h>

namespace {

TEST(PointerAnchorTest, TheFirstRealPositionOnlyAnchorsAndLaterOnesMoveByTheirDifference) {
  PointerAnchor anchor;
  anchor.Reset(512, 384);  // a guess, far from the real pointer
  int x = 0;
  int y = 0;
  EXPECT_FALSE(anchor.Place(10, 700, x, y));
  EXPECT_EQ(x, 512);
  EXPECT_EQ(y, 384);
  EXPECT_TRUE(anchor.Place(13, 696, x, y));
  EXPECT_EQ(x, 515);
  EXPECT_EQ(y, 380);
  // A reset (a new start) forgets the anchor.
  anchor.Reset(0, 0);
  EXPECT_FALSE(anchor.Place(40, 40, x, y));
  EXPECT_EQ(x, 0);
}

TEST(PointerAnchorTest, AWarpPutsTheRealPointerWhereTheProgramSaysAndAnchorsThere) {
  PointerAnchor anchor;
  anchor.Reset(100, 100);
  int x = 0;
  int y = 0;
  anchor.Place(400, 400, x, y);  // offset -300
  int realX = 0;
  int realY = 0;
  anchor.Warp(50, 60, realX, realY);
  EXPECT_EQ(realX, 50);
  EXPECT_EQ(realY, 60);
  // The warp's echo is no move, and the next position counts from it.
  EXPECT_TRUE(anchor.Place(50, 60, x, y));
  EXPECT_EQ(x, 50);
  EXPECT_TRUE(anchor.Place(58, 60, x, y));
  EXPECT_EQ(x, 58);
}

}  // namespace
