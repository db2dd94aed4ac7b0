// DrawScreenArea, the way a backend takes the screen into its own buffer:
// whatever was drawn and in whatever order, it writes exactly the screen as
// the screen image then shows it, inside the area only. A stretch onto the
// screen is drawn there straight from its canvas, so each case also changes
// or draws over the canvas and the screen after a stretch, as a zoom step
// and its cycle start do.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "device_fixture.h"
#include "platform/device/buffer_memory.h"
#include "platform/device/screen_fade.h"

namespace {

constexpr int kWidth = 48;
constexpr int kHeight = 30;
constexpr uint32_t kOutside = 0xAAAAAAAAu;

class ScreenAreaTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    SelectPalette(screen, grey, FALSE);
  }

  // A fresh screen and two canvases of 16 x 16 patterns.
  void Begin() {
    EndScreenFade();
    SetScreenSize(kWidth, kHeight);
    std::vector<uint8_t> pixels(16 * 16);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 + 3);
    left = Canvas(16, 16, pixels);
    for (uint8_t& p : pixels) p = static_cast<uint8_t>(255 - p);
    right = Canvas(16, 16, pixels);
  }

  // The area into a buffer of the sentinel with rows wider than it, from
  // the backend's way or from the screen image.
  static std::vector<uint32_t> Drawn(const ScreenArea& area, int pitch) {
    std::vector<uint32_t> out(static_cast<size_t>(pitch) * (area.height + 1), kOutside);
    DrawScreenArea(area, out.data() + pitch + 1, static_cast<size_t>(pitch));
    return out;
  }
  static std::vector<uint32_t> FromImage(const ScreenArea& area, int pitch) {
    std::vector<uint32_t> out(static_cast<size_t>(pitch) * (area.height + 1), kOutside);
    const uint32_t* image = ShownScreenPixels();
    for (int y = 0; y < area.height; ++y) {
      for (int x = 0; x < area.width; ++x) {
        const int sx = area.x + x, sy = area.y + y;
        if (sx < 0 || sy < 0 || sx >= kWidth || sy >= kHeight) continue;
        out[static_cast<size_t>(y + 1) * pitch + 1 + x] = image[sy * kWidth + sx];
      }
    }
    return out;
  }

  HDC left{}, right{};
};

using Drawing = std::function<void(HDC screen, HDC left, HDC right)>;

TEST_F(ScreenAreaTest, TheAreaIsTheScreenAsShownWhateverCameAfterTheStretches) {
  const auto stretchLeft = [](HDC s, HDC l, HDC) {
    StretchBlt(s, 3, 2, 29, 25, l, 1, 2, 14, 13, SRCCOPY);
  };
  const struct {
    const char* name;
    std::vector<Drawing> steps;
  } cases[] = {
      {"one enlargement", {stretchLeft}},
      {"two side by side, the screen black between",
       {[](HDC s, HDC l, HDC) { StretchBlt(s, 0, 0, 20, 20, l, 0, 0, 11, 12, SRCCOPY); },
        [](HDC s, HDC, HDC r) { StretchBlt(s, 26, 4, 22, 26, r, 2, 1, 12, 13, SRCCOPY); }}},
      {"a new frame over the last, smaller",
       {[](HDC s, HDC l, HDC) { StretchBlt(s, 0, 0, 40, 30, l, 0, 0, 16, 16, SRCCOPY); },
        [](HDC s, HDC l, HDC) { StretchBlt(s, 5, 5, 20, 20, l, 2, 2, 12, 12, SRCCOPY); }}},
      {"the canvas drawn on after its stretch",
       {stretchLeft, [](HDC, HDC l, HDC r) { BitBlt(l, 0, 0, 16, 16, r, 0, 0, SRCCOPY); },
        [](HDC, HDC l, HDC) { SetPixel(l, 4, 4, PALETTEINDEX(1)); }}},
      // A cycle start: the canvas shown drawn over whole, then the frames
      // of the next cycle from it.
      {"two cycle starts, each after a frame",
       {stretchLeft, [](HDC, HDC l, HDC r) { StretchBlt(l, 0, 0, 16, 16, r, 4, 4, 8, 8, SRCCOPY); },
        stretchLeft, [](HDC, HDC l, HDC r) { BitBlt(l, 0, 0, 16, 16, r, 0, 0, SRCCOPY); },
        [](HDC s, HDC l, HDC) { StretchBlt(s, 10, 0, 30, 30, l, 0, 0, 15, 15, SRCCOPY); },
        [](HDC, HDC l, HDC) { SetPixel(l, 0, 0, PALETTEINDEX(2)); }}},
      {"text over the stretch, a pixel beside it",
       {stretchLeft, [](HDC s, HDC, HDC) { TextOut(s, 20, 10, "Qf", 2); },
        [](HDC s, HDC, HDC) { SetPixel(s, 47, 29, RGB(9, 8, 7)); }}},
      {"the screen copied onto itself",
       {stretchLeft, [](HDC s, HDC, HDC) { BitBlt(s, 30, 0, 18, 12, s, 0, 5, SRCCOPY); }}},
      {"the canvas's bitmap deleted",
       {stretchLeft, [](HDC s, HDC l, HDC) {
          DeleteObject(SelectObject(l, CreateCompatibleBitmap(s, 16, 16)));
        }}},
      {"a fade from the stretch to another",
       {stretchLeft, [](HDC, HDC, HDC) { StartScreenFade(); },
        [](HDC s, HDC, HDC r) { StretchBlt(s, 3, 2, 29, 25, r, 1, 2, 14, 13, SRCCOPY); },
        [](HDC, HDC, HDC) { AdvanceScreenFade(); }}},
  };
  const ScreenArea areas[] = {{0, 0, kWidth, kHeight}, {10, 7, 25, 17}, {-4, 20, 20, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const ScreenArea& area : areas) {
      SCOPED_TRACE(testing::Message() << "area at " << area.x << "," << area.y);
      const int pitch = area.width + 3;
      // The screen image read after every step, so nothing waits to be
      // drawn: what the backend's way must give.
      Begin();
      for (const Drawing& step : c.steps) {
        step(screen, left, right);
        ScreenPixels();
      }
      const std::vector<uint32_t> expected = FromImage(area, pitch);
      Begin();
      for (const Drawing& step : c.steps) step(screen, left, right);
      EXPECT_EQ(Drawn(area, pitch), expected);
      // And the image, read only now, shows the same.
      EXPECT_EQ(FromImage(area, pitch), expected);
    }
  }
}

// Wide enlargements, in whole chunks of 64 pixels and parts of them, of
// every index through colours whose red, green and blue all differ,
// against the pixel rule: where the screen is widened 64 pixels at a time
// a lane or a colour plane out of place shows.
TEST_F(ScreenAreaTest, WideEnlargementsShowEachPixelsColourByThePixelRule) {
  constexpr int kScreenWidth = 300, kScreenHeight = 40, kSide = 200;
  LOGPALETTE256 colours{0x300, 256, {}};
  for (int i = 0; i < 256; ++i) {
    colours.palPalEntry[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i),
                              static_cast<BYTE>(i * 37), PC_RESERVED};
  }
  const HPALETTE palette = CreatePalette(colours);
  std::vector<uint8_t> pixels(kSide * kSide);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 11 + i / kSide);
  SetScreenSize(kScreenWidth, kScreenHeight);
  const HDC canvas = Canvas(kSide, kSide, pixels);
  SelectPalette(screen, palette, FALSE);
  const struct {
    int place[8];  // x, y, width, height, sx, sy, sw, sh
  } stretches[] = {
      {{0, 0, 300, 40, 3, 5, 170, 30}},    // several chunks and a part one
      {{-7, 2, 290, 37, 150, 0, 50, 19}},  // cut at the left, the source's right edge
      {{13, 1, 64, 20, 0, 0, 64, 20}},     // one to one, one chunk
  };
  for (const auto& c : stretches) {
    const auto [x, y, width, height, sx, sy, sw, sh] = c.place;
    SCOPED_TRACE(testing::Message() << "stretch at " << x << "," << y << " from " << sx);
    SetScreenSize(kScreenWidth, kScreenHeight);
    StretchBlt(screen, x, y, width, height, canvas, sx, sy, sw, sh, SRCCOPY);
    std::vector<uint32_t> expected(kScreenWidth * kScreenHeight, 0);
    for (int dy = 0; dy < height; ++dy) {
      for (int dx = 0; dx < width; ++dx) {
        const int tx = x + dx, ty = y + dy;
        if (tx < 0 || ty < 0 || tx >= kScreenWidth || ty >= kScreenHeight) continue;
        const PALETTEENTRY& e = colours.palPalEntry[pixels[(sy + dy * sh / height) * kSide +
                                                           sx + dx * sw / width]];
        expected[ty * kScreenWidth + tx] = uint32_t{e.peRed} << 16 | uint32_t{e.peGreen} << 8 |
                                           e.peBlue;
      }
    }
    // Parts that start and end inside a chunk, then the whole screen.
    for (const ScreenArea& area : {ScreenArea{70, 3, 150, 9}, ScreenArea{1, 20, 299, 20},
                                   ScreenArea{0, 0, kScreenWidth, kScreenHeight}}) {
      std::vector<uint32_t> drawn(static_cast<size_t>(area.width) * area.height, kOutside);
      DrawScreenArea(area, drawn.data(), static_cast<size_t>(area.width));
      for (int ay = 0; ay < area.height; ++ay) {
        for (int ax = 0; ax < area.width; ++ax) {
          ASSERT_EQ(drawn[ay * area.width + ax],
                    expected[(area.y + ay) * kScreenWidth + area.x + ax])
              << "pixel " << area.x + ax << "," << area.y + ay;
        }
      }
    }
    const uint32_t* image = ScreenPixels();
    ASSERT_EQ(std::vector<uint32_t>(image, image + kScreenWidth * kScreenHeight), expected);
  }
  SelectPalette(screen, grey, FALSE);
  DeleteObject(palette);
}

// A buffer kept from one present to the next with its memory, the way a
// backend keeps its window surface, holds exactly what a buffer drawn whole
// each time holds: over zoom-like frames of one canvas (wide enough for the
// widening's chunks of 64), and whatever came between them.
TEST_F(ScreenAreaTest, ABufferKeptWithItsMemoryHoldsTheScreenAsShown) {
  constexpr int kScreenWidth = 256, kScreenHeight = 48, kSide = 160;
  SetScreenSize(kScreenWidth, kScreenHeight);
  std::vector<uint8_t> pixels(kSide * 32);
  for (size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = static_cast<uint8_t>((i % kSide / 5 + i / kSide / 3) % 7 * 30);
  }
  HDC canvas = Canvas(kSide, 32, pixels);
  LOGPALETTE256 other{0x300, 256, {}};
  for (int i = 0; i < 256; ++i) other.palPalEntry[i] = {static_cast<BYTE>(i), 0, 40, PC_RESERVED};
  const HPALETTE dim = CreatePalette(other);
  const ScreenArea whole{0, 0, kScreenWidth, kScreenHeight};
  const struct {
    const char* name;
    std::function<void()> between;
    ScreenArea area;
  } cases[] = {
      {"nothing", [] {}, whole},
      {"the canvas drawn on", [&] { SetPixel(canvas, 70, 10, PALETTEINDEX(1)); }, whole},
      {"text over the frame", [&] { TextOut(screen, 100, 8, "Qf", 2); }, whole},
      {"another palette", [&] { SelectPalette(screen, dim, FALSE); }, whole},
      {"the palette back", [&] { SelectPalette(screen, grey, FALSE); }, whole},
      {"only a part presented", [] {}, ScreenArea{64, 0, 128, 30}},
      {"then the whole again", [] {}, whole},
  };
  std::vector<uint32_t> kept(static_cast<size_t>(kScreenWidth) * kScreenHeight, kOutside);
  std::vector<uint32_t> fresh = kept;
  ScreenBufferMemory memory;
  int frame = 0;
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : cases) {
      for (int k = 0; k < 3; ++k, ++frame) {
        if (k == 1) c.between();
        // Each frame one source column narrower, and a row every other one.
        StretchBlt(screen, 0, 0, kScreenWidth, kScreenHeight, canvas, frame % 5,
                   frame / 2 % 3, kSide - frame % 40, 32 - frame / 2 % 9, SRCCOPY);
        const ScreenArea& a = c.area;
        const size_t at = static_cast<size_t>(a.y) * kScreenWidth + a.x;
        DrawScreenArea(a, kept.data() + at, kScreenWidth, &memory);
        DrawScreenArea(a, fresh.data() + at, kScreenWidth);
        ASSERT_EQ(kept, fresh) << c.name << ", frame " << frame;
      }
    }
  }
}

}  // namespace
