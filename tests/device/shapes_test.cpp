// Rectangles: inside with the brush, a one-pixel outline in the black pen.
#include <gtest/gtest.h>

#include "device_fixture.h"
#include "zoom/draw_palette.h"

namespace {

// Draws rectangles and compares whole pixel arrays, so a stray pixel fails as surely as a missing
// one. Canvases start filled with the sentinel S, which marks what no call has touched; 0 is the
// outline and the other numbers are brush indices. The last test does the same on the screen,
// where drawing must also raise the generation counter.
constexpr uint8_t S = DeviceTest::kSentinel;

class ShapesTest : public DeviceTest {};

TEST_F(ShapesTest, RectangleFillsInsideAndOutlinesInTheDefaultPen) {
  HPALETTE DrawPalette = BuildDrawPalette();
  HDC dc = Canvas(6, 5);
  SelectPalette(dc, DrawPalette, FALSE);
  HBRUSH brush = CreateSolidBrush(PALETTEINDEX(5));
  const HBRUSH old = SelectObject(dc, brush);
  // Right and bottom are exclusive: 5 and 4 put the far edges on column 4 and row 3, leaving
  // column 5 and row 4 untouched.
  EXPECT_TRUE(Rectangle(dc, 0, 0, 5, 4));
  SelectObject(dc, old);
  DeleteObject(brush);
  EXPECT_EQ(Pixels(dc), (std::vector<uint8_t>{0, 0, 0, 0, 0, S,  //
                                              0, 5, 5, 5, 0, S,  //
                                              0, 5, 5, 5, 0, S,  //
                                              0, 0, 0, 0, 0, S,  //
                                              S, S, S, S, S, S}));
  DeleteDrawPalette(DrawPalette);
}

TEST_F(ShapesTest, RectangleClipsAndAReleasedBrushPaintsNoInside) {
  HDC dc = Canvas(4, 4);
  HBRUSH brush = CreateSolidBrush(PALETTEINDEX(7));
  SelectObject(dc, brush);
  // Only the top edge on row 1 and the right edge on column 2 are visible. The left edge at -2 and
  // the bottom one at row 9 are cut off, not moved to the canvas border.
  EXPECT_TRUE(Rectangle(dc, -2, 1, 3, 10));
  EXPECT_EQ(Pixels(dc), (std::vector<uint8_t>{S, S, S, S,  //
                                              0, 0, 0, S,  //
                                              7, 7, 0, S,  //
                                              7, 7, 0, S}));
  DeleteObject(brush);  // still selected: the context keeps a stale brush
  EXPECT_TRUE(Rectangle(dc, 0, 0, 4, 4));
  // Only the outline is new. The inner four pixels keep the first rectangle's values: its top
  // edge, then a 7 and its right edge.
  EXPECT_EQ(Pixels(dc), (std::vector<uint8_t>{0, 0, 0, 0,  //
                                              0, 0, 0, 0,  //
                                              0, 7, 0, 0,  //
                                              0, 0, 0, 0}));
}

TEST_F(ShapesTest, BlackBrushOnTheScreenAndSetRect) {
  // A pixel that is not black, so the final check cannot pass on a screen that was never painted.
  SetPixel(screen, 5, 5, RGB(9, 9, 9));
  SelectObject(screen, GetStockObject(BLACK_BRUSH));
  const uint64_t before = ScreenGeneration();
  EXPECT_TRUE(Rectangle(screen, 0, 0, ScreenPixelWidth(), ScreenPixelHeight()));
  EXPECT_GT(ScreenGeneration(), before);
  EXPECT_EQ(ScreenPixels()[5 * ScreenPixelWidth() + 5], 0u);

  RECT r;
  SetRect(&r, 1, -2, 300, 1000);
  EXPECT_EQ(r.left, 1);
  EXPECT_EQ(r.top, -2);
  EXPECT_EQ(r.right, 300);
  EXPECT_EQ(r.bottom, 1000);
}

}  // namespace
