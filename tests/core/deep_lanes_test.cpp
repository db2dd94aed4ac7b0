// The deep counts in lanes against the one-pixel loop, pixel for pixel: on
// views where neighbouring pixels escape at different iterations, rebase at
// different ones and take bilinear steps of their own, on lines whose
// length is no multiple of the lanes, down the columns and on a list of
// pixels, with the linear start, and cut short at the first count at the
// limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/deep_count_lanes.h"
#include "core/reference_count.h"

namespace {

constexpr int32_t kSide = 203;  // no multiple of two or four

// A view at a centre given in digits, or (X null) off the boundary point
// near -0.1011 + 0.9563i with z_5 = z_4, so that the reference escapes like
// most pixels.
struct LaneView {
  const char* Name;
  const char* X;
  const char* Y;
  long double Span;
  int32_t Limit;
};
void PrintTo(const LaneView& view, std::ostream* os) { *os << view.Name; }

// The view's pixels against an orbit at its centre.
class Counted {
 public:
  explicit Counted(const LaneView& place) {
    const long double step = place.Span / (kSide - 1);
    const mpfr_prec_t bits = BitsForStep(step) + 64;
    view_.CentreX = BigReal(0, bits);
    view_.CentreY = BigReal(0, bits);
    if (place.X) {
      EXPECT_TRUE(view_.CentreX.Parse(place.X) && view_.CentreY.Parse(place.Y)) << place.Name;
    } else {
      EXPECT_TRUE(MisiurewiczPoint(-0.1011L, 0.9563L, 4, 1, bits, view_.CentreX, view_.CentreY));
      view_.CentreX.Add(0.37L * place.Span);
      view_.CentreY.Add(-0.21L * place.Span);
    }
    view_.SpanX = view_.SpanY = place.Span;
    OrbitForView(view_, step, step, place.Limit, orbit_);
    pixels_.Set(view_, step, step, orbit_);
  }
  const DeepPixels& Pixels() const { return pixels_; }

 private:
  DeepView view_;
  ReferenceOrbit orbit_;
  DeepPixels pixels_;
};

// Views of the seeded paths (bench/deep_paths, seed 1234's at the end of
// 80 bits, where pixels near the reference escape within a double's
// rounding of the circle) and one finer than a double's range.
constexpr LaneView kNearEscape{"Seed1234_1em20", "-1.01077963410804805312837257",
                               "0.37269277112197898325458091", 1.01643953670516040688e-20L, 160};
constexpr LaneView kSeed2{"Seed2_1em30", "-0.36788204548625781192721300955132103",
                          "-0.65697087092438012457928321306505345", 9.46633086265214166494e-30L,
                          1004};
constexpr LaneView kSeed3{
    "Seed3_1em100",
    "-0.51693724215800548037639462435761266496991810619484206845996738217566545334359977455007871"
    "5068692052251102",
    "-0.67090730486720791182715339443087578156712566584818576468338806704329284431081370039201268"
    "2435208120552890",
    6.85792434769364989329e-100L, 1200};
constexpr LaneView kFine{"Antenna_1em300", nullptr, nullptr, 1e-300L, 8000};

std::vector<DeepLanes> WideLanes() {
  std::vector<DeepLanes> lanes{DeepLanes::kTwo};
  if (HasDeepLanes(DeepLanes::kFour)) lanes.push_back(DeepLanes::kFour);
  return lanes;
}

class DeepLanesTest : public ::testing::TestWithParam<LaneView> {};

TEST_P(DeepLanesTest, CountEveryPixelAsTheOnePixelLoop) {
  const LaneView& place = GetParam();
  const Counted counted(place);
  const DeepPixels& pixels = counted.Pixels();
  std::vector<int32_t> one(kSide), lanes(kSide);
  std::set<int32_t> seen;
  for (const int32_t at : {0, 57, 101, 202}) {
    // A row, then a column, through the same pixel.
    for (const PixelLine& line : {PixelLine{0, at, 1, 0, kSide}, PixelLine{at, 0, 0, 1, kSide}}) {
      for (int32_t k = 0; k < kSide; ++k) {
        one[k] = pixels.Count(line.Column + k * line.ColumnStep, line.Row + k * line.RowStep,
                              place.Limit);
        seen.insert(one[k]);
      }
      for (const DeepLanes width : WideLanes()) {
        std::fill(lanes.begin(), lanes.end(), -1);
        EXPECT_EQ(CountDeepLine(pixels, line, place.Limit, false, lanes.data(), width), kSide);
        EXPECT_EQ(lanes, one) << static_cast<int>(width) << " lanes, line at " << line.Column
                              << "," << line.Row << " step " << line.ColumnStep << ","
                              << line.RowStep;
      }
    }
  }
  // Lanes of one vector end at different iterations.
  EXPECT_GE(seen.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Views, DeepLanesTest, ::testing::Values(kNearEscape, kSeed2, kSeed3, kFine),
                         [](const auto& param) { return std::string(param.param.Name); });

// Short lines, the pixels of a list, and a limit below where the linear
// start of some pixels lands (those are done before any lane takes them).
TEST(DeepLanes, ShortLinesListsAndPixelsDoneAtTheStart) {
  const LaneView& place = kFine;
  const Counted counted(place);
  const DeepPixels& pixels = counted.Pixels();
  for (const int32_t limit : {place.Limit, int32_t{300}}) {
    int startsAtLimit = 0;
    std::vector<PixelAt> at;
    for (int32_t k = 0; k < 41; ++k) at.push_back({(k * 37) % kSide, (k * 91) % kSide});
    std::vector<int32_t> one;
    for (const PixelAt& p : at) {
      one.push_back(pixels.Count(p.Column, p.Row, limit));
      if (pixels.StartOf(p.Column, p.Row, limit).N >= limit) ++startsAtLimit;
    }
    if (limit != place.Limit) {
      EXPECT_GT(startsAtLimit, 0) << "no pixel is done at its start";
    }
    for (const DeepLanes width : WideLanes()) {
      std::vector<int32_t> lanes(at.size(), -1);
      CountDeepPixels(pixels, at.data(), static_cast<int32_t>(at.size()), limit, lanes.data(),
                      width);
      EXPECT_EQ(lanes, one) << static_cast<int>(width) << " lanes, limit " << limit;
      for (const int32_t n : {1, 2, 3, 5}) {
        std::vector<int32_t> line(n, -1), alone(n);
        const PixelLine row{100, 100, 1, 0, n};
        for (int32_t k = 0; k < n; ++k) alone[k] = pixels.Count(100 + k, 100, limit);
        EXPECT_EQ(CountDeepLine(pixels, row, limit, false, line.data(), width), n);
        EXPECT_EQ(line, alone) << static_cast<int>(width) << " lanes, " << n << " pixels";
      }
    }
  }
}

// With stopAtLimit the counts end at the first pixel at the limit, as the
// one-pixel loop ends there, however far the lanes have gone past it: under
// a limit amid the view's counts (563 ... 814 under its own).
TEST(DeepLanes, StopAtTheFirstCountAtTheLimit) {
  constexpr int32_t kLimit = 640;
  const Counted counted(kSeed2);
  const DeepPixels& pixels = counted.Pixels();
  int checked = 0;
  for (int32_t row = 0; row < kSide; row += 13) {
    const PixelLine line{0, row, 1, 0, kSide};
    std::vector<int32_t> one(kSide, -1);
    const int32_t made = CountDeepLine(pixels, line, kLimit, true, one.data(), DeepLanes::kOne);
    if (made == kSide || made < 3) continue;
    ++checked;
    one.resize(made);
    for (const DeepLanes width : WideLanes()) {
      std::vector<int32_t> lanes(kSide, -1);
      EXPECT_EQ(CountDeepLine(pixels, line, kLimit, true, lanes.data(), width), made);
      lanes.resize(made);
      EXPECT_EQ(lanes, one) << static_cast<int>(width) << " lanes, row " << row;
    }
  }
  EXPECT_GT(checked, 3) << "few rows reach the limit past their first pixels";
}

}  // namespace
