// The filtered stretch on tiny canvases, the screen filled with a sentinel
// first: read at whole pixels it is the plain copy, between them it mixes
// light, it reads the edge beyond the canvas, and it writes nothing outside
// its rectangle; on a canvas of bands and noise, as the zoom's pictures
// are, every pixel is the bilinear mix in linear light, whether it lies in
// a run of one index or between runs.
#include "platform/device/filtered_stretch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "device_fixture.h"
#include "platform/device/screen_changes.h"

namespace {

using FilteredStretchTest = DeviceTest;

constexpr uint32_t kScreenSentinel = 0xAAAAAA;

void FillScreen() {
  uint32_t* p = const_cast<uint32_t*>(ScreenPixels());
  std::fill(p, p + ScreenPixelWidth() * ScreenPixelHeight(), kScreenSentinel);
}

uint32_t At(int x, int y) { return ScreenPixels()[y * ScreenPixelWidth() + x]; }

double Linear(int v) {
  const double s = v / 255.0;
  return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

int Srgb(double l) {
  return static_cast<int>(
      std::lround(255 * (l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055)));
}

// The sRGB byte of the mean of two bytes' light.
int MeanLight(int a, int b) { return Srgb((Linear(a) + Linear(b)) / 2); }

// Where screen coordinate d reads a canvas of `limit` pixels along one
// axis: the first pixel and the weight of the second, in 256ths as the
// stretch keeps it.
struct Tap {
  int low;
  double weight;
};
Tap TapAt(double origin, double step, int d, int limit) {
  const double at = origin + d * step;
  if (!(at > 0)) return {0, 0};
  if (at >= limit - 1) return {limit - 2, 1};
  const int low = static_cast<int>(at);
  return {low, std::lround((at - low) * 256) / 256.0};
}

// The grey a canvas of width x height indices (the grey palette) shows at
// screen pixel (i, j) read as `at`, in linear light.
double BilinearLight(const std::vector<uint8_t>& canvas, int width, int height,
                     const CanvasSampling& at, int i, int j) {
  const Tap x = TapAt(at.OriginX, at.StepX, i, width);
  const Tap y = TapAt(at.OriginY, at.StepY, j, height);
  const auto light = [&](int column, int row) {
    return Linear(canvas[static_cast<size_t>(row) * width + column]);
  };
  const double above = light(x.low, y.low) * (1 - x.weight) + light(x.low + 1, y.low) * x.weight;
  const double below =
      light(x.low, y.low + 1) * (1 - x.weight) + light(x.low + 1, y.low + 1) * x.weight;
  return above * (1 - y.weight) + below * y.weight;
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

TEST_F(FilteredStretchTest, OnBandsAndNoiseEveryPixelIsTheBilinearMixOfLight) {
  // 150 x 40 (and 13 x 40, too narrow to be compared sixteen pixels at a
  // time): bands of widths 1 to 19 (runs of every length about the
  // shortest one filled whole, across the 64-block words), their edges a
  // pixel further on each row, rows of noise, a row of one index, and the
  // same again upside down in the second.
  SetScreenSize(200, 60);
  ReleaseDC({}, screen);
  screen = GetDC({});
  SelectPalette(screen, grey, FALSE);
  for (const int width : {150, 13}) {
    constexpr int kHeight = 40;
    std::vector<uint8_t> bands(static_cast<size_t>(width) * kHeight), flipped(bands.size());
    // Band k is k % 19 + 1 pixels wide, along x + y.
    std::vector<int> bandAt;
    for (int band = 0; static_cast<int>(bandAt.size()) < width + kHeight; ++band) {
      bandAt.insert(bandAt.end(), static_cast<size_t>(band % 19 + 1), band);
    }
    uint32_t noise = 12345;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < width; ++x) {
        noise = noise * 1103515245 + 12345;
        const int band = bandAt[static_cast<size_t>(x + y)];
        const uint8_t value = y % 10 == 7   ? static_cast<uint8_t>(noise >> 24)
                              : y % 10 == 3 ? 77
                                            : static_cast<uint8_t>(band * 37 + (y / 4) * 11);
        bands[static_cast<size_t>(y) * width + x] = value;
        flipped[static_cast<size_t>(kHeight - 1 - y) * width + x] = value;
      }
    }
    const HDC canvas = Canvas(width, kHeight, bands);
    const HDC other = Canvas(width, kHeight, flipped);
    struct Case {
      const char* name;
      CanvasSampling first;
      bool mixed;
      CanvasSampling second;
    };
    const Case cases[] = {
        {"whole pixels", {canvas, 0, 1, 0, 1}, false, {}},
        {"a zoom's enlargement", {canvas, 3.3, 0.71, 1.2, 0.64}, false, {}},
        {"nearly whole", {canvas, 0.02, 0.999, 0.5, 0.5}, false, {}},
        {"past the edges", {canvas, -20.5, 0.93, -4.25, 0.9}, false, {}},
        {"shrunk", {canvas, 1, 1.7, 0, 0.7}, false, {}},
        {"two canvases", {canvas, 2.5, 0.6, 3, 0.55}, true, {other, 40.1, 0.3, 10, 0.3}},
    };
    for (const Case& c : cases) {
      FillScreen();
      const int weight = 90;
      ASSERT_TRUE(StretchFiltered(screen, 0, 0, 200, 60, c.first,
                                  c.mixed ? &c.second : nullptr, weight));
      int worst = 0;
      for (int j = 0; j < 60; ++j) {
        for (int i = 0; i < 200; ++i) {
          double light = BilinearLight(bands, width, kHeight, c.first, i, j);
          if (c.mixed) {
            light = light * (256 - weight) / 256 +
                    BilinearLight(flipped, width, kHeight, c.second, i, j) * weight / 256;
          }
          const int shown = static_cast<int>(At(i, j) & 0xFF);
          worst = std::max(worst, std::abs(shown - Srgb(light)));
          ASSERT_EQ(At(i, j), static_cast<uint32_t>(shown) * 0x010101)
              << width << " " << c.name << " " << i << "," << j;
        }
      }
      EXPECT_LE(worst, 1) << width << " " << c.name;
    }
  }
}

TEST_F(FilteredStretchTest, AFrameKeptForThePresentShowsTheCanvasAsItWasDrawn) {
  // 8 x 6 bands: the frame is kept as what it would draw until a present
  // draws it into a backend's buffer or something reads or draws over it.
  std::vector<uint8_t> bands(48);
  for (size_t i = 0; i < bands.size(); ++i) bands[i] = static_cast<uint8_t>(i % 8 / 3 * 90 + i / 24);
  const HDC canvas = Canvas(8, 6, bands);
  SelectPalette(screen, grey, FALSE);
  const CanvasSampling at{canvas, 0.3, 0.6, 0.2, 0.7};
  const auto drawn = [&] {
    FillScreen();
    StretchFiltered(screen, 3, 2, 12, 8, at);
    const uint32_t* shown = ScreenPixels();
    return std::vector<uint32_t>(shown, shown + ScreenPixelWidth() * ScreenPixelHeight());
  };
  const std::vector<uint32_t> expected = drawn();
  const int width = ScreenPixelWidth();

  // A present's buffer, whole or in a part across the frame's edge, holds
  // what the screen shows.
  FillScreen();
  StretchFiltered(screen, 3, 2, 12, 8, at);
  for (const ScreenArea area : {ScreenArea{0, 0, 32, 24}, ScreenArea{10, 5, 9, 7}}) {
    std::vector<uint32_t> buffer(static_cast<size_t>(area.width) * area.height, kScreenSentinel);
    DrawScreenArea(area, buffer.data(), static_cast<size_t>(area.width));
    for (int j = 0; j < area.height; ++j) {
      for (int i = 0; i < area.width; ++i) {
        EXPECT_EQ(buffer[static_cast<size_t>(j) * area.width + i],
                  expected[static_cast<size_t>(area.y + j) * width + area.x + i])
            << area.x << ": " << i << "," << j;
      }
    }
  }

  // The canvas drawn on after the frame: the screen shows it from before.
  FillScreen();
  StretchFiltered(screen, 3, 2, 12, 8, at);
  SetPixel(canvas, 0, 0, PALETTEINDEX(255));
  EXPECT_EQ(std::vector<uint32_t>(ScreenPixels(), ScreenPixels() + expected.size()), expected);
  SetPixel(canvas, 0, 0, PALETTEINDEX(bands[0]));

  // A stretch over part of it: the rest of the frame stays.
  FillScreen();
  StretchFiltered(screen, 3, 2, 12, 8, at);
  const HDC white = Canvas(2, 2, {}, 255);
  StretchBlt(screen, 0, 0, 6, 4, white, 0, 0, 2, 2, SRCCOPY);
  for (int j = 0; j < 10; ++j) {
    for (int i = 0; i < 15; ++i) {
      EXPECT_EQ(At(i, j), i < 6 && j < 4 ? 0xFFFFFFu : expected[static_cast<size_t>(j) * width + i])
          << i << "," << j;
    }
  }
}

TEST_F(FilteredStretchTest, OnlyIndexCanvasesOntoTheScreen) {
  const HDC canvas = Canvas(2, 2);
  EXPECT_FALSE(StretchFiltered(canvas, 0, 0, 2, 2, {canvas, 0, 1, 0, 1}));
  EXPECT_FALSE(StretchFiltered(screen, 0, 0, 2, 2, {screen, 0, 1, 0, 1}));
  EXPECT_TRUE(StretchFiltered(screen, 40, 40, 2, 2, {canvas, 0, 1, 0, 1})) << "off the screen";
}

}  // namespace
