// The colour rules: palette-index references, the nearest entry for RGB
// colours with its tie rule, and reading an index back where two entries
// share a colour.
#include <gtest/gtest.h>

#include "device_fixture.h"
#include "zoom/draw_palette.h"

namespace {

class ColourTest : public DeviceTest {
 protected:
  HPALETTE Palette(std::initializer_list<PALETTEENTRY> entries) {
    LOGPALETTE256 d{0x300, static_cast<WORD>(entries.size()), {}};
    int i = 0;
    for (const PALETTEENTRY& e : entries) d.palPalEntry[i++] = e;
    return CreatePalette(d);
  }
};

TEST_F(ColourTest, NearestEntryWithTheLowestIndexOnATie) {
  // Entries 1 and 2 are the same yellow; 3 and 4 are equally far from grey 100.
  const HPALETTE p = Palette({{0, 0, 0, 0},
                              {250, 250, 0, 0},
                              {250, 250, 0, 0},
                              {90, 100, 100, 0},
                              {110, 100, 100, 0},
                              {255, 255, 255, 0}});
  const struct {
    COLORREF colour;
    UINT index;
  } cases[] = {
      {RGB(0, 0, 0), 0},           {RGB(250, 250, 0), 1},       {RGB(255, 255, 10), 1},
      {RGB(100, 100, 100), 3},     {RGB(101, 100, 100), 4},     {RGB(250, 250, 250), 5},
      {PALETTEINDEX(2), 2},        {PALETTEINDEX(5), 5},        {PALETTEINDEX(6), 5},
      {PALETTEINDEX(0xFFFF), 5},   {RGB(10, 10, 10), 0},
  };
  HDC canvas = Canvas(1, 1);
  SelectPalette(canvas, p, FALSE);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colour);
    EXPECT_EQ(GetNearestPaletteIndex(p, c.colour), c.index);
    // Drawing follows the same rule.
    SetPixel(canvas, 0, 0, c.colour);
    EXPECT_EQ(Pixels(canvas)[0], c.index);
  }
  EXPECT_EQ(GetNearestPaletteIndex(HPALETTE{}, RGB(1, 2, 3)), static_cast<UINT>(CLR_INVALID));
}

TEST_F(ColourTest, EveryDrawPaletteIndexReadsBackThroughGetPixel) {
  HPALETTE DrawPalette = BuildDrawPalette();
  HDC canvas = Canvas(256, 1);
  const HPALETTE old = SelectPalette(canvas, DrawPalette, FALSE);
  EXPECT_EQ(RealizePalette(canvas), 256);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(SetPixel(canvas, i, 0, PALETTEINDEX(static_cast<WORD>(i))),
              PALETTEINDEX(static_cast<WORD>(i)));
  }
  for (int i = 0; i < 256; ++i) {
    // 51 and 52 (and the other ramp joints) share a colour; the index survives.
    EXPECT_EQ(GetNearestPaletteIndex(DrawPalette, GetPixel(canvas, i, 0)), i);
  }
  // A plain colour finds the first of two equal entries.
  EXPECT_EQ(GetNearestPaletteIndex(DrawPalette, RGB(250, 250, 0)), 51);
  SelectPalette(canvas, old, FALSE);
  DeleteDrawPalette(DrawPalette);
}

TEST_F(ColourTest, DefaultPaletteBlackIsIndexZeroAndIndicesAreClamped) {
  HDC canvas = CreateCompatibleDC(screen);
  SelectObject(canvas, CreateCompatibleBitmap(screen, 2, 1));
  SetPixel(canvas, 0, 0, RGB(0, 0, 0));
  SetPixel(canvas, 1, 0, PALETTEINDEX(200));
  EXPECT_EQ(GetPixel(canvas, 0, 0), PALETTEINDEX(0));
  EXPECT_EQ(GetPixel(canvas, 1, 0), PALETTEINDEX(19));  // 20 entries in the default
  EXPECT_EQ(GetPixel(canvas, 2, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(canvas, -1, 0, PALETTEINDEX(1)), CLR_INVALID);
}

// A column written at once reads back as the same writes one pixel at a
// time, clamped and clipped alike, on a canvas and on the screen.
TEST_F(ColourTest, AColumnAtOnceIsItsPixelsOneByOne) {
  const HPALETTE p = Palette({{0, 0, 0, 0}, {10, 20, 30, 0}, {40, 50, 60, 0}});
  const BYTE column[] = {1, 2, 0, 200, 1, 2};
  const struct {
    int x, y;
  } cases[] = {{1, 0}, {2, -2}, {0, 2}, {3, 5}, {-1, 0}, {4, 0}};
  const auto draw = [&](HDC dc, bool atOnce) {
    const HPALETTE old = SelectPalette(dc, p, FALSE);
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 4; ++x) SetPixel(dc, x, y, PALETTEINDEX(0));
    }
    for (const auto& c : cases) {
      if (atOnce) {
        SetPixelColumn(dc, c.x, c.y, column, 6);
      } else {
        for (int k = 0; k < 6; ++k) SetPixel(dc, c.x, c.y + k, PALETTEINDEX(column[k]));
      }
    }
    SelectPalette(dc, old, FALSE);
    std::vector<COLORREF> read;
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 4; ++x) read.push_back(GetPixel(dc, x, y));
    }
    return read;
  };
  for (HDC dc : {Canvas(4, 6), screen}) {
    const std::vector<COLORREF> atOnce = draw(dc, true);
    EXPECT_EQ(atOnce, draw(dc, false));
    EXPECT_NE(atOnce[0], atOnce[1]);  // something was drawn
  }
}

TEST_F(ColourTest, ScreenPixelsAreRgbThroughTheScreenPalette) {
  const HPALETTE p = Palette({{0, 0, 0, 0}, {10, 20, 30, 0}});
  const HPALETTE old = SelectPalette(screen, p, FALSE);
  SetPixel(screen, 0, 0, PALETTEINDEX(1));
  SetPixel(screen, 1, 0, RGB(1, 2, 3));  // the screen keeps plain colours exactly
  SelectPalette(screen, old, FALSE);
  EXPECT_EQ(ScreenPixels()[0], 0x0A141Eu);
  EXPECT_EQ(ScreenPixels()[1], 0x010203u);
  EXPECT_EQ(GetPixel(screen, 0, 0), RGB(10, 20, 30));
}

TEST_F(ColourTest, PaletteEntriesAndCreationLimits) {
  const HPALETTE p = Palette({{1, 2, 3, 1}, {4, 5, 6, 1}, {7, 8, 9, 1}});
  PALETTEENTRY out[4] = {};
  EXPECT_EQ(GetPaletteEntries(p, 1, 4, out), 2);
  EXPECT_EQ(out[0].peRed, 4);
  EXPECT_EQ(out[1].peBlue, 9);
  EXPECT_EQ(GetPaletteEntries(p, 3, 1, out), 0);
  LOGPALETTE256 none{0x300, 0, {}};
  EXPECT_FALSE(CreatePalette(none));
  LOGPALETTE256 tooMany{0x300, 257, {}};
  EXPECT_FALSE(CreatePalette(tooMany));
  LOGPALETTE256 oldVersion{0x200, 1, {}};
  EXPECT_FALSE(CreatePalette(oldVersion));
}

}  // namespace
