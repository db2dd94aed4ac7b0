// The filtered stretch on tiny canvases, the screen filled with a sentinel
// first: read at whole pixels it is the plain copy, between them it mixes
// light, it reads the edge beyond the canvas, and it writes nothing outside
// its rectangle.
#include "platform/device/filtered_stretch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "device_fixture.h"

namespace {

using FilteredStretchTest = DeviceTest;

constexpr uint32_t kScreenSentinel = 0xAAAAAA;

void FillScreen() {
  uint32_t* p = const_cast<uint32_t*>(ScreenPixels());
  std::fill(p, p + ScreenPixelWidth() * ScreenPixelHeight(), kScreenSentinel);
}

uint32_t At(int x, int y) { return ScreenPixels()[y * ScreenPixelWidth() + x]; }

// The sRGB byte of the mean of two bytes' light.
int MeanLight(int a, int b) {
  const auto lin = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  const double l = (lin(a) + lin(b)) / 2;
  return static_cast<int>(
      std::lround(255 * (l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055)));
}

TEST_F(FilteredStretchTest, AtWholePixelsItIsTheCopyAndNothingElseIsDrawn) {
  const HDC canvas = Canvas(4, 3, {0, 17, 200, 255, 3, 99, 128, 64, 250, 1, 2, 180});
  SelectPalette(screen, grey, FALSE);
  FillScreen();
  ASSERT_TRUE(StretchFiltered(screen, 5, 6, 4, 3, {canvas, 0, 1, 0, 1}));
  const uint8_t expected[] = {0, 17, 200, 255, 3, 99, 128, 64, 250, 1, 2, 180};
  for (int y = 0; y < ScreenPixelHeight(); ++y) {
    for (int x = 0; x < ScreenPixelWidth(); ++x) {
      const bool inside = x >= 5 && x < 9 && y >= 6 && y < 9;
      const uint32_t v = inside ? expected[(y - 6) * 4 + x - 5] : 0;
      EXPECT_EQ(At(x, y), inside ? v * 0x010101 : kScreenSentinel) << x << "," << y;
    }
  }
  // Every grey comes back through linear light unchanged.
  std::vector<uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  ASSERT_TRUE(StretchFiltered(screen, 0, 0, 16, 16, {Canvas(16, 16, all), 0, 1, 0, 1}));
  for (int i = 0; i < 256; ++i) EXPECT_EQ(At(i % 16, i / 16), i * 0x010101u) << i;
}

TEST_F(FilteredStretchTest, BetweenPixelsAndBetweenCanvasesItMixesLight) {
  // A black and a white pixel; a second canvas all 100.
  const HDC canvas = Canvas(2, 1, {0, 255});
  const HDC other = Canvas(2, 1, {100, 100});
  SelectPalette(screen, grey, FALSE);
  FillScreen();
  // Three screen pixels at 0, 0.5 and 1 of the way; beyond the canvas the
  // edge pixels.
  ASSERT_TRUE(StretchFiltered(screen, 0, 0, 3, 1, {canvas, 0, 0.5, 0, 1}));
  ASSERT_TRUE(StretchFiltered(screen, 0, 1, 2, 1, {canvas, -3, 9, 5, 1}));
  EXPECT_EQ(At(0, 0), 0u);
  EXPECT_NEAR(static_cast<int>(At(1, 0) & 0xFF), MeanLight(0, 255), 1);
  EXPECT_EQ(At(2, 0), 0xFFFFFFu);
  EXPECT_EQ(At(0, 1), 0u);
  EXPECT_EQ(At(1, 1), 0xFFFFFFu);
  EXPECT_EQ(At(3, 0), kScreenSentinel);

  const CanvasSampling second{other, 0, 1, 0, 1};
  ASSERT_TRUE(StretchFiltered(screen, 0, 2, 2, 1, {canvas, 0, 1, 0, 1}, &second, 128));
  EXPECT_NEAR(static_cast<int>(At(0, 2) & 0xFF), MeanLight(0, 100), 1);
  EXPECT_NEAR(static_cast<int>(At(1, 2) & 0xFF), MeanLight(255, 100), 1);
}

TEST_F(FilteredStretchTest, OnlyIndexCanvasesOntoTheScreen) {
  const HDC canvas = Canvas(2, 2);
  EXPECT_FALSE(StretchFiltered(canvas, 0, 0, 2, 2, {canvas, 0, 1, 0, 1}));
  EXPECT_FALSE(StretchFiltered(screen, 0, 0, 2, 2, {screen, 0, 1, 0, 1}));
  EXPECT_TRUE(StretchFiltered(screen, 40, 40, 2, 2, {canvas, 0, 1, 0, 1})) << "off the screen";
}

}  // namespace
