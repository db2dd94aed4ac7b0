// The spot search of a deep view: it heads for the highest count the column
// passes noted, where the random search of the 80-bit zoom would take any
// one-pixel band, however far from the set.
#include <gtest/gtest.h>

#include <algorithm>

#include "scripted_engine.h"
#include "tests/support/deep_of.h"

namespace {

constexpr int16_t kSide = 40;
// The central half, where spots lie.
constexpr int16_t kFirst = kSide / 4;
constexpr int16_t kLast = kSide / 4 + kSide / 2 - 1;
constexpr int32_t kLimit = 400;

class DeepSpotTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    w_ = std::make_unique<ZoomEngine>(TestSetup(kSide));
    MakeEngineCanvases(*w_);
    w_->DeepMode = 1;
  }
  void TearDown() override {
    ReleaseEngineCanvases(*w_);
    w_.reset();
    EngineTest::TearDown();
  }
  // Above the valley between the cardioid and the period-2 disc: the set
  // reaches into the canvas's lower corners, and the counts fall off away
  // from it.
  void StartDeep() {
    w_->StartFromDeepView(DeepFromView({-0.8L, -0.7L, -0.3L, -0.2L}), kLimit);
    ASSERT_NE(DeepOf(*w_), nullptr);
  }
  // The canvas in one colour with one-pixel columns of another at `lines`.
  void VerticalLines(std::initializer_list<int> lines) {
    HDC canvas = w_->CurrentCanvas;
    FillCanvas(canvas, kSide, 1);
    for (int x : lines)
      for (int y = 0; y < kSide; ++y) PutIndex(canvas, x, y, 2);
  }
  POINT Find() {
    POINT spot{-1, -1};
    w_->FindSpot(w_->CurrentCanvas, spot);
    return spot;
  }
  std::unique_ptr<ZoomEngine> w_;
};

TEST_F(DeepSpotTest, TheBandNearestThePeakIsTakenOverTheCentre) {
  StartDeep();
  // A band through the centre, which the random search takes at once, and
  // one towards the peak.
  VerticalLines({kSide / 2, 13});
  const struct {
    POINT peak, spot;
  } cases[] = {
      {{11, 25}, {13, 25}},
      {{13, 10}, {13, 10}},     // on the band itself
      {{27, 12}, {20, 12}},     // the other band is the nearer
      {{kFirst, kFirst}, {13, kFirst}},
  };
  for (const auto& c : cases) {
    w_->Peak = {};
    w_->Peak.Note(kLimit, static_cast<int16_t>(c.peak.x), static_cast<int16_t>(c.peak.y), 0, 0);
    const POINT spot = Find();
    EXPECT_EQ(spot.x, c.spot.x) << "peak " << c.peak.x << "," << c.peak.y;
    EXPECT_EQ(spot.y, c.spot.y) << "peak " << c.peak.x << "," << c.peak.y;
  }
  // The first image of a deep view is drawn whole and notes no peak: the
  // search is the random one, which takes the centre.
  w_->Peak = {};
  const POINT spot = Find();
  EXPECT_EQ(spot.x, kSide / 2);
  EXPECT_EQ(spot.y, kSide / 2);
}

TEST_F(DeepSpotTest, WithoutABandTheEdgeOfAWiderOneIsTakenAndASingleColourHasNone) {
  StartDeep();
  // Bands just outside the central half do not count: a spot there would
  // take the next view off the canvas. Their edges inside it do.
  VerticalLines({kFirst - 1, kLast + 1});
  w_->Peak.Note(kLimit, kFirst + 3, kFirst + 5, 0, 0);
  POINT spot = Find();
  EXPECT_EQ(spot.x, kFirst);
  EXPECT_EQ(spot.y, kFirst + 5);
  // Two flat colours split by a straight edge: no one-pixel band anywhere.
  HDC canvas = w_->CurrentCanvas;
  FillCanvas(canvas, kSide, 1);
  for (int x = kSide / 2 + 4; x < kSide; ++x)
    for (int y = 0; y < kSide; ++y) PutIndex(canvas, x, y, 2);
  spot = Find();
  EXPECT_EQ(spot.x, kSide / 2 + 3);
  EXPECT_EQ(spot.y, kFirst + 5);
  // The first image of a deep view notes no peak: the edge nearest the centre.
  w_->Peak = {};
  spot = Find();
  EXPECT_EQ(spot.x, kSide / 2 + 3);
  EXPECT_EQ(spot.y, kSide / 2);

  FillCanvas(canvas, kSide, 1);
  spot = {-1, -1};
  EXPECT_FALSE(w_->FindSpot(canvas, spot));
  EXPECT_EQ(spot.x, -1);
}

TEST_F(DeepSpotTest, TheColumnPassesNoteTheHighestCountOfTheCentralHalf) {
  StartDeep();
  for (int16_t column = 0; column < kSide; column = static_cast<int16_t>(column + 2)) {
    w_->CountColumn(column, false);
  }
  // The column passes' pixels recounted: the highest of the central half,
  // and of the whole canvas, which lies outside it in this view.
  int32_t central = -1, anywhere = -1;
  for (int16_t column = 0; column < kSide; column = static_cast<int16_t>(column + 2)) {
    for (int16_t row = 0; row < kSide; row = static_cast<int16_t>(row + 2)) {
      const PixelAt pixel{column, row};
      int32_t count = 0;
      w_->Arithmetic().CountPixels(w_->Target(), &pixel, 1, w_->MaxIterations, &count);
      anywhere = std::max(anywhere, count);
      if (column >= kFirst && column <= kLast && row >= kFirst && row <= kLast) {
        central = std::max(central, count);
      }
    }
  }
  ASSERT_GT(anywhere, central);
  const CountPeak& peak = w_->Peak;
  EXPECT_EQ(peak.Count, central);
  EXPECT_GE(peak.Column, kFirst);
  EXPECT_LE(peak.Column, kLast);
  EXPECT_GE(peak.Row, kFirst);
  EXPECT_LE(peak.Row, kLast);
  const PixelAt at{peak.Column, peak.Row};
  int32_t count = 0;
  w_->Arithmetic().CountPixels(w_->Target(), &at, 1, w_->MaxIterations, &count);
  EXPECT_EQ(count, central);

  // The 80-bit zoom notes nothing: its spot search is the random one.
  ZoomEngine exact(TestSetup(kSide));
  MakeEngineCanvases(exact);
  exact.CountColumn(kSide / 2, false);
  EXPECT_EQ(exact.Peak.Count, -1);
  ReleaseEngineCanvases(exact);
}

}  // namespace
