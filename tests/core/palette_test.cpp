#include "core/palette.h"

#include <gtest/gtest.h>

namespace {

TEST(DrawPalette, ListedEntries) {
  PALETTEENTRY e[256];
  FillDrawPaletteEntries(e);
  const struct {
    int index;
    BYTE r, g, b;
  } cases[] = {{0, 0, 0, 0},       {1, 250, 0, 0},     {5, 250, 20, 0},  {50, 250, 245, 0},
               {51, 250, 250, 0},  {52, 250, 250, 0},  {102, 0, 250, 0}, {103, 0, 250, 0},
               {153, 0, 250, 250}, {154, 0, 250, 250}, {204, 0, 0, 250}, {205, 0, 0, 250},
               {255, 250, 0, 250}};
  for (const auto& c : cases) {
    EXPECT_EQ(e[c.index].peRed, c.r) << c.index;
    EXPECT_EQ(e[c.index].peGreen, c.g) << c.index;
    EXPECT_EQ(e[c.index].peBlue, c.b) << c.index;
  }
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(e[i].peFlags, PC_RESERVED) << i;
    EXPECT_LE(e[i].peRed, 250);
    EXPECT_EQ(e[i].peRed % 5, 0);
    EXPECT_EQ(e[i].peGreen % 5, 0);
    EXPECT_EQ(e[i].peBlue % 5, 0);
  }
}

TEST(DrawPalette, BuiltPaletteHas256ReservedEntriesAndIsReleased) {
  BuildDrawPalette();
  ASSERT_TRUE(DrawPalette);
  PALETTEENTRY e[256];
  ASSERT_EQ(GetPaletteEntries(DrawPalette, 0, 256, e), 256);
  PALETTEENTRY expected[256];
  FillDrawPaletteEntries(expected);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(e[i].peRed, expected[i].peRed);
    EXPECT_EQ(e[i].peFlags, 1);
  }
  const HPALETTE built = DrawPalette;
  DeleteDrawPalette();
  // Released: the handle is stale now, and a second release is refused.
  EXPECT_EQ(GetPaletteEntries(built, 0, 256, e), 0u);
  EXPECT_FALSE(DeleteObject(built));
}

}  // namespace
