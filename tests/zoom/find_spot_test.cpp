#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/services/services.h"
#include "scripted_engine.h"

namespace {

constexpr int16_t kSide = 40;
constexpr int16_t kCentre = kSide / 2;
// The central half, where random candidates lie.
constexpr int16_t kFirstCandidate = kSide / 4;
constexpr int16_t kLastCandidate = kSide / 4 + kSide / 2 - 1;

class FindSpotTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    w_ = std::make_unique<ScriptedEngine>(kSide);
  }
  HDC Canvas() { return w_->CurrentCanvas; }
  void Checkerboard() {
    DrawWithPalette(Canvas(), [this] {
      for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) SetPixel(Canvas(), x, y, PALETTEINDEX((x + y) % 2 + 1));
    });
  }
  void Set(int x, int y, BYTE index) { PutIndex(Canvas(), x, y, index); }
  POINT Find() {
    POINT spot{-1, -1};
    w_->FindSpot(Canvas(), spot);
    return spot;
  }
  std::unique_ptr<ScriptedEngine> w_;
};

TEST_F(FindSpotTest, TheCentreIsTakenUnlessItIsUniform) {
  // The centre has index 3; each neighbour matches it (3) or not (4). The
  // rest of the canvas is a checkerboard, where every pixel qualifies.
  const struct {
    BYTE right, left, below, above;
    bool centreIsSpot;
  } cases[] = {
      {4, 4, 3, 3, true},   // differs from both horizontal neighbours
      {4, 3, 4, 4, true},   // matches the left one only, no vertical match
      {3, 4, 4, 3, false},  // matches right and above: uniform
      {4, 3, 3, 4, false},  // matches left and below: uniform
      {3, 3, 3, 3, false},
      {3, 3, 4, 4, true},   // a one-pixel-high band
  };
  for (const auto& c : cases) {
    Checkerboard();
    Set(kCentre, kCentre, 3);
    Set(kCentre + 1, kCentre, c.right);
    Set(kCentre - 1, kCentre, c.left);
    Set(kCentre, kCentre + 1, c.below);
    Set(kCentre, kCentre - 1, c.above);
    const POINT spot = Find();
    SCOPED_TRACE(testing::Message() << "neighbours " << int{c.right} << int{c.left}
                                    << int{c.below} << int{c.above});
    if (c.centreIsSpot) {
      EXPECT_EQ(spot.x, kCentre);
      EXPECT_EQ(spot.y, kCentre);
    } else {
      EXPECT_FALSE(spot.x == kCentre && spot.y == kCentre);
      EXPECT_GE(spot.x, kFirstCandidate);
      EXPECT_LE(spot.x, kLastCandidate);
      EXPECT_GE(spot.y, kFirstCandidate);
      EXPECT_LE(spot.y, kLastCandidate);
    }
  }
}

TEST_F(FindSpotTest, AThinLineOffTheCentreIsFoundByTheRandomSearch) {
  const struct {
    bool vertical;
    int16_t at;
  } cases[] = {{true, 25}, {false, 12}, {true, kFirstCandidate}, {false, kLastCandidate}};
  for (const auto& c : cases) {
    FillCanvas(Canvas(), kSide, 1);
    for (int k = 0; k < kSide; ++k) {
      if (c.vertical) {
        Set(c.at, k, 2);
      } else {
        Set(k, c.at, 2);
      }
    }
    // Only the line's own pixels differ from both neighbours across it.
    const POINT spot = Find();
    EXPECT_EQ(c.vertical ? spot.x : spot.y, c.at);
  }
}

TEST_F(FindSpotTest, ALineThroughTheCentreMakesTheCentreTheSpot) {
  for (bool vertical : {true, false}) {
    FillCanvas(Canvas(), kSide, 1);
    for (int k = 0; k < kSide; ++k) {
      if (vertical) {
        Set(kCentre, k, 2);
      } else {
        Set(k, kCentre, 2);
      }
    }
    const POINT spot = Find();
    EXPECT_EQ(spot.x, kCentre);
    EXPECT_EQ(spot.y, kCentre);
  }
}

TEST_F(FindSpotTest, TheClockIsReadOnlyForARandomSearch) {
  UseSeedReadings(500);
  Checkerboard();
  Find();  // the centre qualifies
  EXPECT_EQ(ClockReading(), 500u);

  UseSeedReadings(500);
  FillCanvas(Canvas(), kSide, 1);
  for (int k = 0; k < kSide; ++k) Set(25, k, 2);
  Find();
  EXPECT_EQ(ClockReading(), 501u);  // one seeding per call
}

TEST_F(FindSpotTest, ASingleColourHasNoSpotAndTheZoomStopsAndSaysSo) {
  FillCanvas(Canvas(), kSide, 5);
  POINT spot{-1, -1};
  EXPECT_FALSE(w_->FindSpot(Canvas(), spot));
  EXPECT_EQ(spot.x, -1) << "the spot is written only when one is found";

  // The cycle start reports it once and goes no further; the steps after
  // it leave the zoom as it stands. The 80-bit zoom never starts over.
  FillCanvas(w_->NextCanvas, kSide, 5);
  int reports = 0, startOvers = 0;
  w_->OnNoSpot = [&] { ++reports; };
  w_->OnStartOver = [&] { ++startOvers; };
  w_->StartZoom();
  EXPECT_TRUE(w_->SpotNotFound);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(startOvers, 0);
  const RECT before = w_->SourceRect;
  const int16_t column = w_->NextColumn;
  w_->ZoomStep();
  EXPECT_EQ(w_->SourceRect.right, before.right);
  EXPECT_EQ(w_->NextColumn, column);
  EXPECT_EQ(reports, 1);
}

// On a larger canvas a single dot of another colour is the only pixel that
// qualifies; put where the generator sends the 1600th or the 1601st random
// point, it shows how many points are examined.
class RandomSearchLimitTest : public EngineTest {
 protected:
  static constexpr int16_t kBigSide = 400;
  static constexpr int kTries = 1600;

  // The candidates a search seeded with `seed` visits, x drawn before y.
  static std::vector<POINT> Candidates(uint32_t seed) {
    SeedRandom(seed);
    std::vector<POINT> points;
    for (int k = 0; k <= kTries; ++k) {
      const auto x = static_cast<int16_t>(Random(kBigSide / 2) + kBigSide / 4);
      const auto y = static_cast<int16_t>(Random(kBigSide / 2) + kBigSide / 4);
      points.push_back({x, y});
    }
    return points;
  }
  static bool FirstVisitAt(const std::vector<POINT>& points, int k) {
    return std::none_of(points.begin(), points.begin() + k, [&](const POINT& p) {
      return p.x == points[k].x && p.y == points[k].y;
    });
  }
  // A seed whose 1600th and 1601st points are both new when drawn.
  void SetUp() override {
    EngineTest::SetUp();
    for (seed_ = 1;; ++seed_) {
      points_ = Candidates(seed_);
      if (FirstVisitAt(points_, kTries - 1) && FirstVisitAt(points_, kTries)) break;
    }
    w_ = std::make_unique<ScriptedEngine>(kBigSide);
    FillCanvas(w_->CurrentCanvas, kBigSide, 1);
  }
  POINT SearchWithDotAt(const POINT& dot) {
    PutIndex(w_->CurrentCanvas, dot.x, dot.y, 2);
    UseSeedReadings(seed_);
    POINT spot{-1, -1};
    w_->FindSpot(w_->CurrentCanvas, spot);
    return spot;
  }

  uint32_t seed_ = 0;
  std::vector<POINT> points_;
  std::unique_ptr<ScriptedEngine> w_;
};

TEST_F(RandomSearchLimitTest, TheLastOfTheRandomPointsIsStillExamined) {
  const POINT dot = points_[kTries - 1];
  const POINT spot = SearchWithDotAt(dot);
  EXPECT_EQ(spot.x, dot.x);
  EXPECT_EQ(spot.y, dot.y);
}

TEST_F(RandomSearchLimitTest, NoPointBeyondTheLimitIsExamined) {
  const POINT dot = points_[kTries];
  const POINT spot = SearchWithDotAt(dot);
  EXPECT_EQ(spot.x, -1);
  EXPECT_EQ(spot.y, -1);
}

}  // namespace
