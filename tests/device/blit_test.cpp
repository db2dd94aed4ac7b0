// Block transfers on tiny canvases against literal pictures. The destination
// starts as the sentinel 0xAA everywhere, so a stray write shows.
#include <gtest/gtest.h>

#include <functional>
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

uint32_t Grey(uint8_t v) { return v * 0x010101u; }

// The screen after stretching `pixels` (side x side) into the block
// (x, y, width, height) from (sx, sy, sw, sh), by the pixel rule, over
// `screen` as it was before.
std::vector<uint32_t> ByThePixelRule(std::vector<uint32_t> screen, int screenWidth,
                                     int screenHeight, const std::vector<uint8_t>& pixels,
                                     int side, const int (&place)[8],
                                     uint32_t (*colour)(uint8_t) = Grey) {
  const auto [x, y, width, height, sx, sy, sw, sh] = place;
  for (int dy = 0; dy < height; ++dy) {
    for (int dx = 0; dx < width; ++dx) {
      const int tx = x + dx, ty = y + dy;
      const int px = sx + dx * sw / width, py = sy + dy * sh / height;
      if (tx < 0 || ty < 0 || tx >= screenWidth || ty >= screenHeight) continue;
      if (px < 0 || py < 0 || px >= side || py >= side) continue;
      screen[ty * screenWidth + tx] = colour(pixels[py * side + px]);
    }
  }
  return screen;
}

std::vector<uint32_t> ScreenNow() {
  return {ScreenPixels(), ScreenPixels() + ScreenPixelWidth() * ScreenPixelHeight()};
}

TEST_F(StretchTest, BigStretchesOntoTheScreenMatchThePixelRule) {
  // The shapes of the per-frame stretch (rows and columns repeat), clipped on
  // every side, widths that are no multiple of eight, and the other ways.
  constexpr int kSide = 50;
  struct Case {
    const char* name;
    int place[8];  // x, y, width, height, sx, sy, sw, sh
  };
  const Case cases[] = {
      {"more than twofold, cut at the right and the top", {7, -3, 103, 97, 1, 2, 47, 45}},
      {"under twofold, cut at the left mid-run", {-5, 4, 77, 61, 3, 0, 45, 40}},
      {"barely wider, the source cut at its right edge", {0, 0, 51, 50, 9, 0, 49, 50}},
      {"one to one", {20, 30, 45, 43, 2, 3, 45, 43}},
      {"shrinking", {1, 1, 31, 29, 0, 0, 50, 50}},
  };
  SetScreenSize(120, 90);
  std::vector<uint8_t> pixels(kSide * kSide);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7);
  HDC source = Canvas(kSide, kSide, pixels);
  SelectPalette(screen, grey, FALSE);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint32_t> expected = ByThePixelRule(ScreenNow(), 120, 90, pixels, kSide, c.place);
    const auto [x, y, width, height, sx, sy, sw, sh] = c.place;
    ASSERT_TRUE(StretchBlt(screen, x, y, width, height, source, sx, sy, sw, sh, SRCCOPY));
    ASSERT_EQ(ScreenNow(), expected);
  }
}

// A stretch onto the screen that would draw what the last one drew onto a
// screen untouched since draws nothing and tells the backends so; any
// change to what it would draw makes it draw again.
TEST_F(StretchTest, ARepeatedStretchOntoTheScreenDrawsOnlyWhenSomethingChanged) {
  constexpr int kSide = 16;
  SetScreenSize(40, 40);
  std::vector<uint8_t> pixels(kSide * kSide);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 5 + 1);
  HDC canvas = Canvas(kSide, kSide, pixels);
  LOGPALETTE256 reds{0x300, 256, {}};
  for (int i = 0; i < 256; ++i) reds.palPalEntry[i] = {static_cast<BYTE>(i / 2), 0, 0, 0};
  const HPALETTE other = CreatePalette(reds);
  int place[8] = {2, 3, 30, 29, 1, 2, 14, 13};

  struct Case {
    const char* name;
    std::function<void()> change;  // none: the stretch is a repeat
    bool draws;
  };
  const Case cases[] = {
      {"the same again", nullptr, false},
      {"the canvas drawn on", [&] { SetPixel(canvas, 5, 5, PALETTEINDEX(pixels[5 * kSide + 5] = 9)); }, true},
      {"another part of the canvas", [&] { place[4] = 2; }, true},
      // Beside the stretch the screen still shows it (another monitor's
      // zoom drawn there); under it, no more.
      {"the screen drawn on beside it", [&] { SetPixel(screen, 39, 39, RGB(1, 2, 3)); }, false},
      {"the screen drawn on under it", [&] { SetPixel(screen, 31, 31, RGB(1, 2, 3)); }, true},
      {"other colours on the screen", [&] { SelectPalette(screen, other, FALSE); }, true},
      {"the first colours back", [&] { SelectPalette(screen, grey, FALSE); }, true},
      {"a new canvas of other pixels", [&] {
         DeleteDC(canvas);
         for (uint8_t& p : pixels) p = static_cast<uint8_t>(255 - p);
         canvas = Canvas(kSide, kSide, pixels);
       }, true},
      {"a new screen", [&] { SetScreenSize(40, 40); }, true},
  };
  SelectPalette(screen, grey, FALSE);
  const auto stretch = [&] {
    const auto [x, y, width, height, sx, sy, sw, sh] = place;
    ASSERT_TRUE(StretchBlt(screen, x, y, width, height, canvas, sx, sy, sw, sh, SRCCOPY));
  };
  stretch();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.change) c.change();
    // The reds palette's entry i is (i / 2, 0, 0).
    const auto dark = [](uint8_t v) { return static_cast<uint32_t>(v / 2) << 16; };
    const std::vector<uint32_t> expected =
        ByThePixelRule(ScreenNow(), 40, 40, pixels, kSide, place,
                       InspectSelection(screen).palette == grey ? Grey : +dark);
    const uint64_t generation = ScreenGeneration();
    const uint64_t repeats = ScreenRepeats();
    stretch();
    EXPECT_EQ(ScreenGeneration() != generation, c.draws);
    EXPECT_EQ(ScreenRepeats() != repeats, !c.draws);
    EXPECT_EQ(ScreenNow(), expected);
  }
}

}  // namespace

namespace {

// Two canvases stretched side by side in turn, as two monitors' zooms are:
// each one's repeat is still known as one.
TEST_F(StretchTest, StretchesOfTwoCanvasesInTurnEachRepeat) {
  SetScreenSize(40, 20);
  std::vector<uint8_t> pixels(64);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 3 + 1);
  HDC left = Canvas(8, 8, pixels);
  HDC right = Canvas(8, 8, pixels);
  SelectPalette(screen, grey, FALSE);
  for (int round = 0; round < 3; ++round) {
    const uint64_t repeats = ScreenRepeats();
    ASSERT_TRUE(StretchBlt(screen, 0, 0, 16, 16, left, 0, 0, 8, 8, SRCCOPY));
    ASSERT_TRUE(StretchBlt(screen, 20, 0, 16, 16, right, 0, 0, 8, 8, SRCCOPY));
    EXPECT_EQ(ScreenRepeats() - repeats, round == 0 ? 0u : 2u) << "round " << round;
  }
  DeleteDC(left);
  DeleteDC(right);
}

}  // namespace
