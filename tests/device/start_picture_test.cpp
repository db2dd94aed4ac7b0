// The start picture the build renders, read back through CreateDIBitmap
// the way the saver loads it, against the escape-time model it was made
// from.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/escape_time.h"
#include "core/palette.h"
#include "device_fixture.h"
#include "tests/support/whole_file.h"

namespace {

class StartPictureTest : public DeviceTest {};

uint32_t Le32(const std::vector<BYTE>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t{b[at + 3]} << 24);
}

TEST_F(StartPictureTest, DecodesToTheModelOfTheFirstCanvas) {
  ASSERT_TRUE(std::filesystem::is_regular_file(QUILL_START_BMP_PATH)) << QUILL_START_BMP_PATH;
  const std::string bytes = ReadWholeFile(QUILL_START_BMP_PATH);
  const std::vector<BYTE> file(bytes.begin(), bytes.end());
  ASSERT_GT(file.size(), 54u);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(Le32(file, 2), file.size());
  const uint32_t bitsOffset = Le32(file, 10);
  EXPECT_EQ(bitsOffset, 14u + 40 + 1024);
  EXPECT_EQ(Le32(file, 14), 40u);

  const BYTE* block = file.data() + 14;
  HBITMAP picture = CreateDIBitmap(screen, block, file.size() - 14, CBM_INIT,
                                   file.data() + bitsOffset, file.size() - bitsOffset, block,
                                   DIB_RGB_COLORS);
  ASSERT_TRUE(picture);
  const PixelView view = InspectBitmap(picture);
  ASSERT_EQ(view.width, 450);
  ASSERT_EQ(view.height, 400);

  const ViewRect first{-4, 2, -3, 3};
  const long double step = (first.XHigh - first.XLow) / (1000 - 1);
  int black = 0;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 450; ++x) {
      ComplexPoint p;
      SetComplexPoint(p, PixelRe(static_cast<int16_t>(330 + x), step, first),
                      PixelIm(static_cast<int16_t>(300 + y), step, first));
      const int index = ColorIndexWithLimit(EscapeCountWithLimit(p, 60), 60);
      const PaletteColour& e = kDrawPaletteColours[index];
      ASSERT_EQ(view.rgb[y * 450 + x], (uint32_t{e.Red} << 16) | (e.Green << 8) | e.Blue)
          << x << "," << y;
      black += index == 0;
    }
  }
  // The set itself sits inside the picture: a good part of it is black.
  EXPECT_GT(black, 450 * 400 / 10);
  // Corners are outside the set; the point -0.5 + 0i (column 583, row 500
  // of the canvas) is inside.
  EXPECT_NE(view.rgb[0], 0u);
  EXPECT_EQ(view.rgb[(500 - 300) * 450 + (583 - 330)], 0u);
}

}  // namespace
