/*
 * Checks chosen entries of kDrawPaletteColours against literal colours, mostly where one ramp
 * meets the next, then checks all 256 for flags and step size.
 */
#include "core/palette.h"

#include <gtest/gtest.h>

namespace {

TEST(DrawPaletteColours, ListedEntries) {
  const auto& e = kDrawPaletteColours;
  const struct {
    int index;
    uint8_t r, g, b;
  } cases[] = {{0, 0, 0, 0},       {1, 250, 0, 0},     {5, 250, 20, 0},  {50, 250, 245, 0},
               {51, 250, 250, 0},  {52, 250, 250, 0},  {102, 0, 250, 0}, {103, 0, 250, 0},
               {153, 0, 250, 250}, {154, 0, 250, 250}, {204, 0, 0, 250}, {205, 0, 0, 250},
               {255, 250, 0, 250}};
  // From index 1 each ramp takes 51 entries in steps of 5, so entry 5 has green (5 - 1) * 5 = 20.
  for (const auto& c : cases) {
    EXPECT_EQ(e[c.index].Red, c.r) << c.index;
    EXPECT_EQ(e[c.index].Green, c.g) << c.index;
    EXPECT_EQ(e[c.index].Blue, c.b) << c.index;
  }
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(e[i].Flags, kPaletteReserved) << i;
    EXPECT_LE(e[i].Red, 250);
    EXPECT_EQ(e[i].Red % 5, 0);
    EXPECT_EQ(e[i].Green % 5, 0);
    EXPECT_EQ(e[i].Blue % 5, 0);
  }
}

}  // namespace
