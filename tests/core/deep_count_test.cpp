// The deep counts against the full-precision loop of core/reference_count.h,
// on views at the boundary of the set from 1e-20 down to 1e-1000, with and
// without the linear start, with the reference at the view's centre and off
// it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <vector>

#include "core/deep_arithmetic.h"
#include "core/deep_count.h"
#include "core/reference_count.h"

namespace {

constexpr int32_t kSide = 600;
constexpr int32_t kSampleEvery = 25;

struct Place {
  const char* Name;
  long double Re, Im;  // near a boundary point c with z_{k+p}(c) = z_k(c)
  int K, P;
  long double Span;
  int32_t Limit;
};
void PrintTo(const Place& place, std::ostream* os) { *os << place.Name; }

DeepView ViewAt(const Place& place, mpfr_prec_t bits) {
  DeepView view;
  EXPECT_TRUE(MisiurewiczPoint(place.Re, place.Im, place.K, place.P, bits, view.CentreX,
                               view.CentreY))
      << place.Name;
  // Off the point itself, so that the centre's orbit escapes like most.
  view.CentreX.Add(0.37L * place.Span);
  view.CentreY.Add(-0.21L * place.Span);
  view.SpanX = view.SpanY = place.Span;
  return view;
}

// The share of sampled pixels whose deep count is the reference's.
double AgreementAt(const Place& place, bool* linearStarts = nullptr) {
  const long double step = place.Span / (kSide - 1);
  const mpfr_prec_t bits = BitsForStep(step);
  const DeepView view = ViewAt(place, bits + 64);
  ReferenceOrbit orbit;
  orbit.Begin(view.CentreX, view.CentreY, bits, place.Limit, place.Span, place.Span);
  orbit.Finish();
  DeepPixels pixels;
  pixels.Set(view, step, step, orbit);
  if (linearStarts) *linearStarts = pixels.LinearStarts();
  int same = 0, all = 0;
  for (int32_t row = kSampleEvery / 2; row < kSide; row += kSampleEvery) {
    for (int32_t column = kSampleEvery / 2; column < kSide; column += kSampleEvery) {
      const int32_t deep = pixels.Count(column, row, place.Limit);
      const int32_t truth = ReferenceCount(view, kSide, kSide, column, row, place.Limit, bits);
      ++all;
      if (deep == truth) ++same;

    }
  }
  return static_cast<double>(same) / all;
}

class DeepCountTest : public ::testing::TestWithParam<Place> {};

TEST_P(DeepCountTest, AgreesWithFullPrecision) {
  bool linearStarts = false;
  const double share = AgreementAt(GetParam(), &linearStarts);
  std::printf("%s: %.4f equal\n", GetParam().Name, share);
  EXPECT_GE(share, 0.995) << GetParam().Name;
  EXPECT_EQ(linearStarts, GetParam().Span < kSmallestDoubleSpan);
}

INSTANTIATE_TEST_SUITE_P(
    Depths, DeepCountTest,
    ::testing::Values(Place{"I_1em20", 0, 1, 2, 2, 1e-20L, 2000},
                      Place{"Antenna_1em50", -0.1011L, 0.9563L, 4, 1, 1e-50L, 4000},
                      Place{"RealAxis_1em100", -1.5437L, 0, 3, 1, 1e-100L, 4000},
                      Place{"I_1em300", 0, 1, 2, 2, 1e-300L, 8000},
                      Place{"Antenna_1em300", -0.1011L, 0.9563L, 4, 1, 1e-300L, 8000},
                      Place{"I_1em1000", 0, 1, 2, 2, 1e-1000L, 8000}),
    [](const auto& place) { return std::string(place.param.Name); });

}  // namespace

namespace {

// Views just past the end of 80 bits on seed 1234's path at side 600 (its
// 69th and 75th F5 files; the view's Y is the file's negated), where the reference's Z_36 lies just inside 2
// and the whole picture spans a few units in the last place of a double
// there. A bilinear step that landed on iteration 36 skipped its escape
// test: a disc of some 140 pixels about the centre counted 37 where the
// plain loop counts 36. And |Z + delta|^2 in doubles, Z rounded, put the
// straight edge between 36 and 37 on a staircase of the doubles' grid.
TEST(DeepCountNearEscape, EveryPixelEscapesWhereThePlainLoopSays) {
  const struct {
    const char* centreX;
    const char* centreY;
    long double span;
  } views[] = {
      {"-1.01077963410804805312837257", "0.37269277112197898325458091",
       1.01643953670516040688e-20L},
      {"-1.0107796341080480531283921561", "0.3726927711219789832545936170",
       1.58818677610181313575e-22L},
  };
  constexpr int32_t kWidth = 600, kLimit = 160;
  for (const auto& v : views) {
    DeepView view;
    view.CentreX = BigReal(128);
    view.CentreY = BigReal(128);
    ASSERT_TRUE(view.CentreX.Parse(v.centreX));
    ASSERT_TRUE(view.CentreY.Parse(v.centreY));
    view.SpanX = view.SpanY = v.span;
    DeepArithmetic deep;
    PixelGrid grid;
    deep.StartAt(view, kWidth, kWidth, kLimit, grid);
    std::vector<int32_t> counts(kWidth);
    int differ = 0, all = 0;
    for (const int32_t row : {150, 300, 450}) {
      deep.CountLine(grid, {0, row, 1, 0, kWidth}, kLimit, false, counts.data());
      for (int32_t column = 0; column < kWidth; column += 6) {
        ++all;
        if (counts[static_cast<size_t>(column)] !=
            ReferenceCount(view, kWidth, kWidth, column, row, kLimit, 160)) {
          ++differ;
        }
      }
    }
    EXPECT_EQ(differ, 0) << "of " << all << " at span " << static_cast<double>(v.span);
  }
}

}  // namespace
