#include "zoom/pair_rule.h"

#include <gtest/gtest.h>

namespace {

TEST(PairRule, CopiesAveragesOrComputes) {
  const struct {
    BYTE p, q;
    int expected;
  } cases[] = {
      {10, 14, 12},
      {10, 19, kComputePixel},
      {7, 7, 7},
      {3, 5, kComputePixel},    // Q below 8: nothing is close to it
      {5, 3, kComputePixel},
      {0, 8, 4},
      {240, 247, 243},
      {250, 248, kComputePixel},  // Q above 247
      {16, 8, 12},              // both ends of the range belong to it
      {255, 247, 251},
      {17, 8, kComputePixel},
      {0, 0, 0},
      {255, 255, 255},
      {11, 10, 10},             // the mean rounds down
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PairValue(c.p, c.q), c.expected)
        << "P " << int{c.p} << ", Q " << int{c.q};
  }
}

TEST(PairRule, TheRangeIsCentredOnTheSecondMember) {
  // 3 is close to 10, but nothing is close to 3.
  EXPECT_EQ(PairValue(3, 10), 6);
  EXPECT_EQ(PairValue(10, 3), kComputePixel);
}

}  // namespace
