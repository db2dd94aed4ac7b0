// Text: real glyphs in the text colour on opaque cells in the background
// colour, inside the box GetTextExtentPoint gives, and nothing outside it.
#include <gtest/gtest.h>

#include <string>

#include "device_fixture.h"

namespace {

// Measures a string, draws it and then sorts pixels into those inside the measured box and those
// outside. SetUp paints the screen in this blue, which Count relies on: an outside pixel of
// another colour means that text spilled over its box. On the screen the strokes may blend with
// the background, while a canvas of palette indices can hold only the two chosen ones. Boxes are
// measured with the same context and font as the drawing, or the comparison would mean nothing.
constexpr uint32_t kBlue = 0x0000C8;  // the screen around the text

class TextTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    SetScreenSize(kWidth, kHeight);
    // Must match kBlue: 200 is 0xC8, and screen pixels keep blue in the low byte.
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 200));
    const HBRUSH old = SelectObject(screen, blue);
    // The exclusive right edge of 201 puts the outline on column 200, one past the last visible
    // column.
    Rectangle(screen, -1, -1, kWidth + 1, kHeight + 1);  // the outline lies off the screen
    SelectObject(screen, old);
    DeleteObject(blue);
  }

  // Counts the screen pixels inside and outside the box that satisfy `test`.
  template <class Test>
  void Count(int left, int top, SIZE box, Test test, int& inside, int& outsideChanged) {
    inside = 0;
    outsideChanged = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const uint32_t p = ScreenPixels()[y * kWidth + x];
        const bool in = x >= left && x < left + box.cx && y >= top && y < top + box.cy;
        if (in) {
          // The test is applied only inside the box; outside, any change from blue counts whatever
          // the test asks.
          inside += test(p);
        } else {
          outsideChanged += p != kBlue;
        }
      }
    }
  }

  static constexpr int kWidth = 200;
  static constexpr int kHeight = 40;
};

TEST_F(TextTest, WhiteGlyphsOnBlackCellsByDefault) {
  const std::string title = "Quillfathom";
  SIZE box{};
  ASSERT_TRUE(GetTextExtentPoint(screen, title.data(), static_cast<int>(title.size()), &box));
  EXPECT_EQ(box.cy, 16);
  EXPECT_GT(box.cx, 4 * 11);
  // Eleven letters, so the bounds allow an average width between 4 and 12 pixels.
  EXPECT_LT(box.cx, 12 * 11);
  const uint64_t before = ScreenGeneration();
  ASSERT_TRUE(TextOut(screen, 10, 5, title.data(), static_cast<int>(title.size())));
  EXPECT_GT(ScreenGeneration(), before);

  int white = 0, bright = 0, outside = 0;
  Count(10, 5, box, [](uint32_t p) { return p == 0xFFFFFFu; }, white, outside);
  // Looks at the low byte only, so pure white is counted again along with the lighter blends.
  Count(10, 5, box, [](uint32_t p) { return (p & 0xFF) >= 0xC0; }, bright, outside);
  EXPECT_GT(white, 0);
  EXPECT_GT(bright, 40);  // the edges of the strokes are blended
  EXPECT_EQ(outside, 0);
  int greys = 0;
  Count(
      10, 5, box,
      [](uint32_t p) { return (p >> 16) == (p & 0xFF) && ((p >> 8) & 0xFF) == (p & 0xFF); },
      greys, outside);
  // Blue is not grey, so a full count also proves that the cells cover the whole box.
  EXPECT_EQ(greys, box.cx * box.cy);  // only black, white and their blends
}

TEST_F(TextTest, BackgroundColourFillsTheCells) {
  SetBkColor(screen, RGB(200, 0, 0));
  const COLORREF previousText = SetTextColor(screen, RGB(255, 255, 0));
  EXPECT_EQ(previousText, RGB(255, 255, 255));
  SIZE box{};
  // Spaces have no strokes, so the entire box must come out in the background colour.
  GetTextExtentPoint(screen, "  ", 2, &box);
  ASSERT_GT(box.cx, 0);
  TextOut(screen, 0, 20, "  ", 2);
  int red = 0, outside = 0;
  Count(0, 20, box, [](uint32_t p) { return p == 0xC80000u; }, red, outside);
  EXPECT_EQ(red, box.cx * box.cy);
  EXPECT_EQ(outside, 0);
}

TEST_F(TextTest, IndexCanvasesGetOnlyTheTwoColours) {
  // Filled with 0, which is neither of the two text indices, so untouched pixels can be told
  // apart.
  HDC canvas = Canvas(60, 20, {}, 0);
  SetBkColor(canvas, PALETTEINDEX(3));
  SetTextColor(canvas, PALETTEINDEX(250));
  TextOut(canvas, 2, 2, "Fractal", 7);
  SIZE box{};
  GetTextExtentPoint(canvas, "Fractal", 7, &box);
  const std::vector<uint8_t> pixels = Pixels(canvas);
  int text = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 60; ++x) {
      const uint8_t p = pixels[y * 60 + x];
      const bool in = x >= 2 && x < 2 + box.cx && y >= 2 && y < 2 + box.cy;
      if (!in) {
        EXPECT_EQ(p, 0) << x << "," << y;
      } else {
        EXPECT_TRUE(p == 3 || p == 250) << x << "," << y;
        text += p == 250;
      }
    }
  }
  EXPECT_GT(text, 20);
}

TEST_F(TextTest, CodePage1252AccentsAndTheDialogFont) {
  // The acute accent (0xB4) and the euro sign (0x80) are real glyphs.
  for (const char* s : {"\xB4", "\x80"}) {
    SetScreenSize(kWidth, kHeight);
    TextOut(screen, 0, 0, s, 1);
    SIZE box{};
    GetTextExtentPoint(screen, s, 1, &box);
    int lit = 0;
    for (int y = 0; y < box.cy; ++y) {
      // The cell is drawn opaque in black, so a pixel in the box that is not 0 belongs to the
      // glyph.
      for (int x = 0; x < box.cx; ++x) lit += ScreenPixels()[y * kWidth + x] != 0;
    }
    // Through uint8_t because char may be signed: 0xB4 prints as 180, not -76.
    EXPECT_GT(lit, 2) << static_cast<int>(static_cast<uint8_t>(s[0]));
  }
  SIZE system{}, dialog{};
  GetTextExtentPoint(screen, "Size", 4, &system);
  // Returns the font it replaces, which also confirms that the first measurement used the system
  // font.
  EXPECT_EQ(SelectFont(screen, FontKind::Dialog), FontKind::System);
  GetTextExtentPoint(screen, "Size", 4, &dialog);
  EXPECT_EQ(dialog.cy, 13);
  EXPECT_LT(dialog.cx, system.cx);
  // Text running off the screen is cut there.
  EXPECT_TRUE(TextOut(screen, kWidth - 5, kHeight - 5, "Quillfathom", 11));
  // Starts so far left that nothing reaches the screen, and still counts as success.
  EXPECT_TRUE(TextOut(screen, -1000, -3, "Quillfathom", 11));
}

}  // namespace
