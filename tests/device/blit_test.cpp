// Block transfers on tiny canvases against literal pictures. The destination
// starts as the sentinel 0xAA everywhere, so a stray write shows.
#include <gtest/gtest.h>

#include <vector>

#include "device_fixture.h"

namespace {

constexpr uint8_t S = DeviceTest::kSentinel;

const std::vector<uint8_t> kTwo = {1, 2, 3, 4};
const std::vector<uint8_t> kFour = {10, 11, 12, 13, 14, 15, 16, 17,
                                    18, 19, 20, 21, 22, 23, 24, 25};

struct StretchCase {
  const char* name;
  int side;  // the source is side x side: kTwo or kFour
  int x, y, width, height, sx, sy, sw, sh;
  std::vector<uint8_t> expected;  // the 4 x 4 destination afterwards
};

class StretchTest : public DeviceTest {};

TEST_F(StretchTest, TinyCanvasesAgainstLiteralPictures) {
  const StretchCase cases[] = {
      {"exact 2x makes 2x2 blocks", 2, 0, 0, 4, 4, 0, 0, 2, 2,
       {1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}},
      {"1:1 at an offset", 2, 1, 1, 2, 2, 0, 0, 2, 2,
       {S, S, S, S, S, 1, 2, S, S, 3, 4, S, S, S, S, S}},
      {"negative offset clips the left and top", 2, -1, -1, 4, 4, 0, 0, 2, 2,
       {1, 2, 2, S, 3, 4, 4, S, 3, 4, 4, S, S, S, S, S}},
      {"beyond the right and bottom edge", 2, 3, 3, 4, 4, 0, 0, 2, 2,
       {S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, 1}},
      {"source partly before the source", 2, 0, 0, 2, 2, -1, -1, 2, 2,
       {S, S, S, S, S, 1, S, S, S, S, S, S, S, S, S, S}},
      {"3:2 enlargement repeats the first of each pair", 2, 0, 0, 3, 3, 0, 0, 2, 2,
       {1, 1, 2, S, 1, 1, 2, S, 3, 3, 4, S, S, S, S, S}},
      {"halving keeps every other pixel", 4, 0, 0, 2, 2, 0, 0, 4, 4,
       {10, 12, S, S, 18, 20, S, S, S, S, S, S, S, S, S, S}},
      {"inner region doubled", 4, 0, 0, 4, 4, 1, 1, 2, 2,
       {15, 15, 16, 16, 15, 15, 16, 16, 19, 19, 20, 20, 19, 19, 20, 20}},
      {"source region past the source's right edge", 4, 0, 0, 4, 1, 3, 0, 2, 1,
       {13, 13, S, S, S, S, S, S, S, S, S, S, S, S, S, S}},
  };
  for (const StretchCase& c : cases) {
    SCOPED_TRACE(c.name);
    HDC source = Canvas(c.side, c.side, c.side == 2 ? kTwo : kFour);
    HDC dest = Canvas(4, 4);
    EXPECT_TRUE(StretchBlt(dest, c.x, c.y, c.width, c.height, source, c.sx, c.sy, c.sw, c.sh,
                           SRCCOPY));
    EXPECT_EQ(Pixels(dest), c.expected);
  }
}

TEST_F(StretchTest, BitBltIsAnExactCopyAndOverlapWithinOneCanvasReadsTheOldPixels) {
  HDC source = Canvas(4, 4, kFour);
  HDC dest = Canvas(4, 4);
  EXPECT_TRUE(BitBlt(dest, 0, 0, 4, 4, source, 0, 0, SRCCOPY));
  EXPECT_EQ(Pixels(dest), kFour);

  // Shifting a canvas onto itself by one pixel must not smear.
  EXPECT_TRUE(BitBlt(dest, 1, 0, 3, 4, dest, 0, 0, SRCCOPY));
  EXPECT_EQ(Pixels(dest), (std::vector<uint8_t>{10, 10, 11, 12, 14, 14, 15, 16, 18, 18, 19, 20,
                                                22, 22, 23, 24}));
}

TEST_F(StretchTest, RefusedTransfersLeaveTheDestinationAlone) {
  HDC source = Canvas(2, 2, kTwo);
  HDC dest = Canvas(4, 4);
  HDC gone = Canvas(2, 2, kTwo);
  DeleteDC(gone);
  EXPECT_FALSE(StretchBlt(dest, 0, 0, 4, 4, source, 0, 0, 2, 2, 0x00EE0086));  // not SRCCOPY
  EXPECT_FALSE(StretchBlt(dest, 0, 0, 0, 4, source, 0, 0, 2, 2, SRCCOPY));
  EXPECT_FALSE(StretchBlt(dest, 0, 0, 4, 4, source, 0, 0, 2, -2, SRCCOPY));
  EXPECT_FALSE(StretchBlt(dest, 0, 0, 4, 4, gone, 0, 0, 2, 2, SRCCOPY));
  EXPECT_FALSE(BitBlt(HDC{}, 0, 0, 2, 2, source, 0, 0, SRCCOPY));
  // Entirely outside: accepted, nothing drawn.
  EXPECT_TRUE(StretchBlt(dest, 100, 0, 4, 4, source, 0, 0, 2, 2, SRCCOPY));
  EXPECT_TRUE(StretchBlt(dest, 0, 0, 4, 4, source, 5, 5, 2, 2, SRCCOPY));
  // A context without a picture of its own (only the placeholder bitmap a
  // new context starts with) gives nothing.
  HDC empty = CreateCompatibleDC(GetDC(HWND{}));
  EXPECT_TRUE(StretchBlt(dest, 1, 1, 3, 3, empty, 0, 0, 450, 400, SRCCOPY));
  DeleteDC(empty);
  EXPECT_EQ(Pixels(dest), std::vector<uint8_t>(16, S));
}

TEST_F(StretchTest, CanvasToScreenShowsThePaletteOfTheScreenContext) {
  LOGPALETTE256 four{0x300, 4, {}};
  four.palPalEntry[0] = {0, 0, 0, 0};
  four.palPalEntry[1] = {250, 0, 0, 0};
  four.palPalEntry[2] = {0, 250, 0, 0};
  four.palPalEntry[3] = {0, 0, 250, 0};
  HPALETTE palette = CreatePalette(four);
  HDC source = Canvas(2, 2, {1, 2, 3, 200});
  const HPALETTE old = SelectPalette(screen, palette, FALSE);
  EXPECT_EQ(RealizePalette(screen), 4);
  const uint64_t before = ScreenGeneration();
  EXPECT_TRUE(StretchBlt(screen, 30, 22, 4, 4, source, 0, 0, 2, 2, SRCCOPY));
  EXPECT_GT(ScreenGeneration(), before);
  SelectPalette(screen, old, FALSE);

  const uint32_t* p = ScreenPixels();
  const int w = ScreenPixelWidth();
  EXPECT_EQ(p[22 * w + 30], 0xFA0000u);
  EXPECT_EQ(p[22 * w + 31], 0xFA0000u);
  EXPECT_EQ(p[23 * w + 31], 0xFA0000u);
  // Only the top-left 2x2 of the 4x4 block fits on the 32 x 24 screen.
  EXPECT_EQ(p[22 * w + 29], 0u);
  EXPECT_EQ(GetPixel(screen, 30, 23), RGB(250, 0, 0));
  // An index beyond the screen palette shows its last entry.
  HDC wide = Canvas(1, 1, {200});
  SelectPalette(screen, palette, FALSE);
  BitBlt(screen, 0, 0, 1, 1, wide, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(screen, 0, 0), RGB(0, 0, 250));

  // Drawing into a canvas is not drawing on the screen.
  const uint64_t onScreen = ScreenGeneration();
  BitBlt(source, 0, 0, 1, 1, wide, 0, 0, SRCCOPY);
  EXPECT_EQ(ScreenGeneration(), onScreen);
}

TEST_F(StretchTest, BigStretchOntoTheScreenMatchesThePixelRule) {
  // The shape of the per-frame stretch: rows repeat, columns repeat.
  constexpr int kSide = 50;
  SetScreenSize(120, 90);
  std::vector<uint8_t> pixels(kSide * kSide);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7);
  HDC source = Canvas(kSide, kSide, pixels);
  SelectPalette(screen, grey, FALSE);
  const int x = 7, y = -3, width = 103, height = 97, sx = 1, sy = 2, sw = 47, sh = 45;
  ASSERT_TRUE(StretchBlt(screen, x, y, width, height, source, sx, sy, sw, sh, SRCCOPY));
  const uint32_t* screenPixels = ScreenPixels();
  for (int dy = 0; dy < height; ++dy) {
    for (int dx = 0; dx < width; ++dx) {
      if (x + dx >= 120 || y + dy < 0 || y + dy >= 90) continue;
      const uint8_t v = pixels[(sy + dy * sh / height) * kSide + sx + dx * sw / width];
      ASSERT_EQ(screenPixels[(y + dy) * 120 + x + dx], v * 0x010101u) << dx << "," << dy;
    }
  }
  EXPECT_EQ(screenPixels[0], 0u);  // column 0 lies left of the block
}

}  // namespace
