#include <gtest/gtest.h>

#include <memory>

#include "scripted_window.h"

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
    w_ = std::make_unique<ScriptedWindow>(kSide);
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
  std::unique_ptr<ScriptedWindow> w_;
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

using FindSpotDeathTest = FindSpotTest;

TEST_F(FindSpotDeathTest, ASingleColourEndsTheProgramWithItsMessage) {
  FillCanvas(Canvas(), kSide, 5);
  EXPECT_EXIT(Find(), testing::ExitedWithCode(0),
              "Quillfathom: Couldn\xC2\xB4t find an interesting spot");
}

}  // namespace
