// The model is the oracle for the program's saved files, so its own rules are
// pinned here to the worked values they must reproduce: the number form, the
// escape count and colour index, the pixel rectangle to view mapping and the
// start picture's placement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "tests/model/model_palette.h"
#include "tests/model/real_text.h"
#include "tests/model/start_picture.h"
#include "tests/model/zoom_model.h"

namespace zoom_model {
namespace {

TEST(ModelRules, FixedRealForm) {
  const struct {
    long double x;
    const char* text;
  } cases[] = {
      {-2.0L, "-2.000000000000000000"},
      {2.0L, "2.000000000000000000"},
      {0.5L, "0.500000000000000000"},
      {-0.75L, "-0.750000000000000000"},
      {0.0L, "0.000000000000000000"},
      {-0.0L, "-0.000000000000000000"},
      {1.0L / 3, "0.333333333333333333"},
      {4.0L / 3, "1.333333333333333330"},
      {1.0L / 30, "0.033333333333333333"},
      {1e-20L, "0.000000000000000000"},
      {-1e-20L, "-0.000000000000000000"},
      {6e-19L, "0.000000000000000001"},
      {2.0L / 3, "0.666666666666666667"},
      {-3.0L, "-3.000000000000000000"},
      {0.9999999999999999999L, "1.000000000000000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FixedReal(c.x), c.text) << static_cast<double>(c.x);
  }
  EXPECT_EQ(FixedReal(0.25L, 1), "0.3");
  EXPECT_EQ(FixedReal(-0.04L, 1), "-0.0");
  EXPECT_EQ(FixedReal(7.5L, 0), "8");
}

TEST(ModelRules, EscapeCountAndColourIndex) {
  const struct {
    long double re, im;
    int limit, count;
  } counts[] = {
      {0.5L, 0, 60, 5}, {0.5L, 0.5L, 60, 5}, {-2, 0, 60, 2},  {1, 0, 60, 2},
      {3, 0, 60, 2},    {-4, 3, 60, 2},      {0, 0, 60, 60},  {0.25L, 0, 1000, 1000},
      {-1, 0, 60, 60},  {0, 1, 1000, 1000},
  };
  for (const auto& c : counts) {
    EXPECT_EQ(ZoomModel::EscapeCount({c.re, c.im}, c.limit), c.count)
        << static_cast<double>(c.re) << " " << static_cast<double>(c.im);
  }
  const int indices[][2] = {{2, 5},    {3, 7},    {10, 21},  {59, 119}, {60, 121}, {127, 255},
                            {128, 2},  {129, 4},  {254, 254}, {255, 1}, {256, 3}};
  for (const auto& i : indices) EXPECT_EQ(ZoomModel::ColorIndex(i[0], 1000), i[1]) << i[0];
  EXPECT_EQ(ZoomModel::ColorIndex(60, 60), 0);
}

TEST(ModelRules, PaletteAndNearestEntry) {
  const auto& p = PaletteColours();
  EXPECT_EQ(p[5].r, 250);
  EXPECT_EQ(p[5].g, 20);
  EXPECT_EQ(p[255].b, 250);
  EXPECT_EQ(NearestIndex(p[52]), 51);  // the same colour twice: the lower entry
  EXPECT_EQ(NearestIndex({0, 0, 0}), 0);
  EXPECT_EQ(NearestIndex({255, 255, 255}), 51);
}

TEST(ModelRules, PixelRectToViewAndPlacement) {
  // A canvas of one colour: the spot search gives up, as the program would.
  ZoomModel model(600, std::vector<uint8_t>(600 * 600, 5), 1);
  EXPECT_TRUE(model.Failed());
  const View v = model.PixelRectToView(300, 300, 300, 300, {-4, 2, -3, 3});
  EXPECT_EQ(v.XLow, -2.5L);
  EXPECT_EQ(v.XHigh, 0.5L);
  EXPECT_EQ(v.YLow, -1.5L);
  EXPECT_EQ(v.YHigh, 1.5L);
  const int placements[][5] = {{400, 132, 120, 180, 160}, {600, 198, 180, 270, 240},
                               {1000, 330, 300, 450, 400}, {728, 240, 218, 328, 291},
                               {440, 145, 132, 198, 176}};
  for (const auto& p : placements) {
    EXPECT_EQ(PlacementValue(p[0], 330), p[1]) << p[0];
    EXPECT_EQ(PlacementValue(p[0], 300), p[2]) << p[0];
    EXPECT_EQ(PlacementValue(p[0], 450), p[3]) << p[0];
    EXPECT_EQ(PlacementValue(p[0], 400), p[4]) << p[0];
  }
  EXPECT_EQ(PlacementValue(150, 330), 50);
  EXPECT_EQ(PlacementValue(50, 330), 16);
}

// The start-over rule's unit, found from the exponent alone, against the
// library's next value.
TEST(ModelRules, SpacingAboveIsOneUnitInTheLastPlace) {
  for (long double m : {1.0L, 0.5L, 0.75L, 2.0L, 3.0L, 1.9999999999999999999L, 1e-10L, 4.0L,
                        0.3333333333333333333L, 1e-300L}) {
    EXPECT_EQ(SpacingAbove(m), std::nextafterl(m, HUGE_VALL) - m) << static_cast<double>(m);
  }
  EXPECT_EQ(SpacingAbove(1.0L), std::ldexp(1.0L, -63));
}

// A model zoom run long enough to reach the end of 80 bits starts over, and
// the cycle that does shows the first cycle's view with its limit (its spot
// may differ: the random sequence goes on).
TEST(ModelRules, StartsOverWhereEightyBitsRunOut) {
  const char* start = std::getenv("QUILL_START_BMP");
  RgbPicture picture;
  ASSERT_TRUE(start != nullptr && ReadDib(start, picture)) << "QUILL_START_BMP";
  ZoomModel model(40, FirstCanvas(40, picture), 7);
  ASSERT_FALSE(model.Failed());
  while (model.StartOvers().empty() && !model.Failed() && model.CyclesBegun() < 200) model.Step();
  ASSERT_EQ(model.StartOvers().size(), 1u);
  EXPECT_GT(model.StartOvers()[0], 50);
  EXPECT_EQ(model.ZoomCount(), 1);
  EXPECT_EQ(model.MaxIterations(), 60);
  const SavedView saved = model.Save(0);
  EXPECT_EQ(saved.view.XLow, -4);
  EXPECT_EQ(saved.view.XHigh, 2);
  EXPECT_EQ(saved.view.YLow, -3);
  EXPECT_EQ(saved.view.YHigh, 3);
}

}  // namespace
}  // namespace zoom_model
