/*
 * Pins down the escape count, the colour index made from it, and the mapping from pixels to the
 * plane, mostly by exact comparison. The counts are checked first for single points and then for
 * pairs, where the single count serves as the reference. The view tests cover both selecting a
 * part of a view and placing one pixel in it, which divide by different sizes.
 */
#include "core/escape_time.h"

#include <gtest/gtest.h>

namespace {

struct CountCase {
  long double re, im;
  int16_t limit;
  int16_t expected;
};

// The start value z = c has number 1 and is not tested, so 2 is the smallest count, even for (3,
// 0). From 0.5 the orbit runs 0.75, 1.0625, 1.629, 3.15 and so escapes at 5.
TEST(EscapeCount, CountsOfKnownPoints) {
  const CountCase cases[] = {
      {0.5L, 0, 60, 5},    {0.5L, 0.5L, 60, 5}, {-2, 0, 60, 2},   {1, 0, 60, 2},
      {3, 0, 60, 2},       {-4, 3, 60, 2},      {0, 0, 60, 60},   {0, 0, 1000, 1000},
      {0.25L, 0, 60, 60},  {0.25L, 0, 1000, 1000}, {-1, 0, 60, 60}, {-1, 0, 1000, 1000},
      {0, 1, 60, 60},      {0, 1, 1000, 1000},  {0, 0, 2, 2},
  };
  for (const CountCase& c : cases) {
    ComplexPoint p;
    SetComplexPoint(p, c.re, c.im);
    EXPECT_EQ(EscapeCountWithLimit(p, c.limit), c.expected)
        << "(" << static_cast<double>(c.re) << ", " << static_cast<double>(c.im)
        << ") limit " << c.limit;
  }
}

TEST(EscapeCount, EscapeOnTheLimitStepCountsAsTheLimit) {
  // (0.5, 0) escapes when n becomes 5: with the limit 5 it returns 5 either way.
  ComplexPoint p{0.5L, 0};
  EXPECT_EQ(EscapeCountWithLimit(p, 5), 5);
  // At n = 4 the orbit stands at about 1.63, still inside, so here it is the limit that ends the
  // count.
  EXPECT_EQ(EscapeCountWithLimit(p, 4), 4);
}

TEST(EscapeCount, PairedCountsEqualSingleOnes) {
  // Early and late escapes, an escape on the limit step, points that never
  // escape; every ordered pair, so that either point may finish first.
  const ComplexPoint points[] = {{0.5L, 0},     {3, 0},          {-0.1L, 0.1L},
                                 {0.26L, 0},    {-0.75L, 0.01L}, {0.2501L, 0.0001L},
                                 {-1.2L, 0.3L}, {0.3L, 0.5L}};
  // With the limit 2 all points must give 2, whether they escape or not.
  for (const int16_t limit : {2, 5, 60, 1000}) {
    for (const ComplexPoint& a : points) {
      for (const ComplexPoint& b : points) {
        const CountPair counts = EscapeCountPairWithLimit(a, b, limit);
        EXPECT_EQ(counts.First, EscapeCountWithLimit(a, limit));
        EXPECT_EQ(counts.Second, EscapeCountWithLimit(b, limit))
            << "(" << static_cast<double>(a.Re) << ", " << static_cast<double>(a.Im) << ") with ("
            << static_cast<double>(b.Re) << ", " << static_cast<double>(b.Im) << ") limit "
            << limit;
      }
    }
  }
}

// The rows follow 2 * count mod 255 + 1: 127 gives 255, 128 wraps to 2, and 999 gives 1998 mod 255
// + 1 = 214. Index 0 thus stays free for counts that reach the limit.
TEST(ColorIndex, IndexTable) {
  const struct {
    int16_t count;
    int32_t index;
  } cases[] = {{2, 5},     {3, 7},     {10, 21},  {59, 119}, {60, 121}, {127, 255},
               {128, 2},   {129, 4},   {254, 254}, {255, 1},  {256, 3},  {999, 214}};
  for (const auto& c : cases) {
    EXPECT_EQ(ColorIndexWithLimit(c.count, 1000), c.index) << "count " << c.count;
  }
  EXPECT_EQ(ColorIndexWithLimit(60, 60), 0);
  EXPECT_EQ(ColorIndexWithLimit(1000, 1000), 0);
  // A count from a lower limit is judged against the current one.
  EXPECT_EQ(ColorIndexWithLimit(60, 1000), 121);
  EXPECT_EQ(ColorIndexWithLimit(135, 400), 16);
}

void ExpectView(const ViewRect& v, long double xl, long double xh, long double yl,
                long double yh) {
  EXPECT_EQ(v.XLow, xl);
  EXPECT_EQ(v.XHigh, xh);
  EXPECT_EQ(v.YLow, yl);
  EXPECT_EQ(v.YHigh, yh);
}

// A pixel is 6/600 wide here, not 6/599: column 300 - 150 gives -4 + 1.5 = -2.5. In the second
// call a bound written too early would spoil the width of 6 that the other bound needs.
TEST(PixelRectToView, HalvesTheCentreAndMayWriteItsSource) {
  const ViewRect source{-4, 2, -3, 3};
  ViewRect result{};
  PixelRectToViewOn(600, 600, 300, 300, 300, 300, source, result);
  ExpectView(result, -2.5L, 0.5L, -1.5L, 1.5L);

  ViewRect same = source;
  PixelRectToViewOn(600, 600, 300, 300, 300, 300, same, same);
  ExpectView(same, -2.5L, 0.5L, -1.5L, 1.5L);
}

TEST(PixelRectToView, RowComesBeforeColumnAndOddSizesShrink) {
  const ViewRect source{0, 512, 0, 512};
  ViewRect result{};
  // Centre row 100, column 200, width 301 (hw 150), height 51 (hh 25).
  PixelRectToViewOn(512, 512, 100, 200, 301, 51, source, result);
  // One pixel is one unit, so columns 200 ± 150 and rows 100 ± 25 can be read off directly. Y
  // grows with the row; the sign is turned only in PixelIm.
  ExpectView(result, 50, 350, 75, 125);
}

TEST(PixelToPlane, CornersOfTheFirstView) {
  const ViewRect view{-4, 2, -3, 3};
  // Dividing by 599 puts pixel 0 on one edge and pixel 599 on the other.
  const long double step = (view.XHigh - view.XLow) / (600 - 1);
  EXPECT_EQ(step, 6.0L / 599);
  EXPECT_EQ(PixelRe(0, step, view), -4);
  EXPECT_EQ(PixelIm(0, step, view), 3);
  EXPECT_EQ(PixelRe(599, step, view), 599 * (6.0L / 599) + -4);
  EXPECT_EQ(PixelIm(599, step, view), -(599 * (6.0L / 599) + -3));
  // Doubles near 2 lie more than 1e-17 apart, so this passes only if the value rounds to exactly
  // 2.
  EXPECT_NEAR(static_cast<double>(PixelRe(599, step, view)), 2.0, 1e-17);
  EXPECT_NEAR(static_cast<double>(PixelIm(599, step, view)), -3.0, 1e-17);
}

}  // namespace
