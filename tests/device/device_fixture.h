// A clean device for each test, with a grey-ramp palette (entry i is
// (i, i, i)) so that any index can be written and read back, and helpers
// to fill and read tiny canvases.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/device/gdi.h"
#include "platform/device/gdi_inspect.h"

class DeviceTest : public ::testing::Test {
 public:
  static constexpr uint8_t kSentinel = 0xAA;

 protected:
  void SetUp() override {
    ResetDevice();
    SetScreenSize(32, 24);
    screen = GetDC({});
    LOGPALETTE256 ramp{0x300, 256, {}};
    for (int i = 0; i < 256; ++i) {
      const BYTE v = static_cast<BYTE>(i);
      ramp.palPalEntry[i] = {v, v, v, PC_RESERVED};
    }
    grey = CreatePalette(ramp);
  }
  void TearDown() override {
    ReleaseDC({}, screen);
    ResetDevice();
  }

  // A memory canvas with its own bitmap and the grey palette, holding
  // `pixels` (row major) or all `fill`.
  HDC Canvas(int width, int height, const std::vector<uint8_t>& pixels = {},
             uint8_t fill = kSentinel) {
    HDC dc = CreateCompatibleDC(screen);
    SelectObject(dc, CreateCompatibleBitmap(screen, width, height));
    SelectPalette(dc, grey, FALSE);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const size_t at = static_cast<size_t>(y) * width + x;
        SetPixel(dc, x, y, PALETTEINDEX(pixels.empty() ? fill : pixels[at]));
      }
    }
    return dc;
  }

  static std::vector<uint8_t> Pixels(HDC dc) {
    const PixelView view = InspectContext(dc);
    if (!view.indices) return {};
    return {view.indices, view.indices + static_cast<size_t>(view.width) * view.height};
  }

  HDC screen{};
  HPALETTE grey{};
};
