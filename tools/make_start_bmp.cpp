// Renders the start picture, Start.bmp: the whole Mandelbrot set as the
// saver's first canvas shows it. The picture is the part of a 1000 x 1000
// canvas of the view (-4, 2, -3, 3) that the saver places its start picture
// on (columns 330 ... 779, rows 300 ... 699), computed with the saver's own
// arithmetic at the first iteration limit, and stored as an uncompressed
// 8-bit device-independent bitmap whose colour table is the drawing palette.
//
// Usage: make_start_bmp OUTPUT
#include <cstdio>
#include <vector>

#include "core/escape_time.h"
#include "core/palette.h"
#include "tools/byte_file.h"

namespace {

constexpr int kWidth = 450;
constexpr int kHeight = 400;
constexpr int kCanvas = 1000;
constexpr int kLeft = 330;
constexpr int kTop = 300;
constexpr int16_t kMaxIterations = 60;
constexpr int kStride = (kWidth + 3) / 4 * 4;
constexpr int kTableBytes = 256 * 4;
constexpr int kBitsOffset = 14 + 40 + kTableBytes;
constexpr int kBitsBytes = kStride * kHeight;

std::vector<unsigned char> RenderFile() {
  std::vector<unsigned char> out;
  out.reserve(kBitsOffset + kBitsBytes);
  // File header.
  out.push_back('B');
  out.push_back('M');
  Put32(out, kBitsOffset + kBitsBytes);
  Put32(out, 0);
  Put32(out, kBitsOffset);
  // Information header: bottom-up, 8 bits, uncompressed, a full table.
  Put32(out, 40);
  Put32(out, kWidth);
  Put32(out, kHeight);
  Put16(out, 1);
  Put16(out, 8);
  Put32(out, 0);
  Put32(out, kBitsBytes);
  Put32(out, 2835);  // 72 dots per inch
  Put32(out, 2835);
  Put32(out, 256);
  Put32(out, 0);
  for (const PaletteColour& e : kDrawPaletteColours) {
    out.push_back(e.Blue);
    out.push_back(e.Green);
    out.push_back(e.Red);
    out.push_back(0);
  }

  const ViewRect view{-4, 2, -3, 3};
  const long double stepX = (view.XHigh - view.XLow) / (kCanvas - 1);
  const long double stepY = (view.YHigh - view.YLow) / (kCanvas - 1);
  std::vector<unsigned char> rows(static_cast<size_t>(kBitsBytes), 0);
  for (int y = 0; y < kHeight; ++y) {
    // Row 0 is the top of the picture and the last row stored.
    unsigned char* row = rows.data() + static_cast<size_t>(kHeight - 1 - y) * kStride;
    const long double im = PixelIm(static_cast<int16_t>(kTop + y), stepY, view);
    for (int x = 0; x < kWidth; ++x) {
      ComplexPoint p;
      SetComplexPoint(p, PixelRe(static_cast<int16_t>(kLeft + x), stepX, view), im);
      const int16_t count = EscapeCountWithLimit(p, kMaxIterations);
      row[x] = static_cast<unsigned char>(ColorIndexWithLimit(count, kMaxIterations));
    }
  }
  out.insert(out.end(), rows.begin(), rows.end());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_start_bmp OUTPUT\n");
    return 2;
  }
  return WriteWholeFile("make_start_bmp", argv[1], RenderFile());
}
