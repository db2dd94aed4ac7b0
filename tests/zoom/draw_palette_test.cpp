/*
 * Builds the drawing palette on a freshly reset platform, compares its entries with the colour
 * table, then checks that releasing it invalidates the handle.
 */
#include "zoom/draw_palette.h"

#include <gtest/gtest.h>

#include "core/palette.h"
#include "platform/platform_state.h"

namespace {

TEST(DrawPalette, BuiltPaletteHas256ReservedEntriesAndIsReleased) {
  ResetPlatform();
  HPALETTE palette = BuildDrawPalette();
  ASSERT_TRUE(palette);
  PALETTEENTRY e[256];
  ASSERT_EQ(GetPaletteEntries(palette, 0, 256, e), 256);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(e[i].peRed, kDrawPaletteColours[i].Red);
    EXPECT_EQ(e[i].peGreen, kDrawPaletteColours[i].Green);
    EXPECT_EQ(e[i].peBlue, kDrawPaletteColours[i].Blue);
    EXPECT_EQ(e[i].peFlags, PC_RESERVED);
  }
  // DeleteDrawPalette clears the variable passed to it, so a copy of the handle is needed to probe
  // the released palette.
  const HPALETTE built = palette;
  DeleteDrawPalette(palette);
  EXPECT_FALSE(palette);
  // Released: the handle is stale now, and a second release is refused.
  EXPECT_EQ(GetPaletteEntries(built, 0, 256, e), 0u);
  EXPECT_FALSE(DeleteObject(built));
}

}  // namespace
