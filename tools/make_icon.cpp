// Renders the program's icon, an .ico file of the whole Mandelbrot set in
// the drawing palette's colours at 48, 32 and 16 pixels, with the saver's own
// arithmetic: what Windows shows beside the screen saver's name.
//
// Usage: make_icon OUTPUT
#include <cstdio>
#include <vector>

#include "core/escape_time.h"
#include "core/palette.h"
#include "tools/byte_file.h"

namespace {

constexpr int kSides[] = {48, 32, 16};
constexpr int16_t kMaxIterations = 60;

// One image of an icon: a bottom-up 32-bit picture of twice its height (the
// colours, then the transparency mask, all opaque).
std::vector<unsigned char> RenderImage(int side) {
  std::vector<unsigned char> out;
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(side));
  Put32(out, static_cast<uint32_t>(side * 2));
  Put16(out, 1);
  Put16(out, 32);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  const ViewRect view{-2.25L, 0.75L, -1.5L, 1.5L};
  const long double step = (view.XHigh - view.XLow) / (side - 1);
  for (int y = side - 1; y >= 0; --y) {
    const long double im = PixelIm(y, step, view);
    for (int x = 0; x < side; ++x) {
      ComplexPoint p;
      SetComplexPoint(p, PixelRe(x, step, view), im);
      const int16_t count = EscapeCountWithLimit(p, kMaxIterations);
      const PaletteColour& c = kDrawPaletteColours[ColorIndexWithLimit(count, kMaxIterations)];
      out.insert(out.end(), {c.Blue, c.Green, c.Red, 0xFF});
    }
  }
  const int maskRow = (side + 31) / 32 * 4;
  out.insert(out.end(), static_cast<size_t>(maskRow) * side, 0);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icon OUTPUT\n");
    return 2;
  }
  constexpr int kCount = sizeof kSides / sizeof kSides[0];
  std::vector<std::vector<unsigned char>> images;
  for (int side : kSides) images.push_back(RenderImage(side));
  std::vector<unsigned char> file;
  Put16(file, 0);
  Put16(file, 1);  // an icon
  Put16(file, kCount);
  uint32_t offset = 6 + 16 * kCount;
  for (int i = 0; i < kCount; ++i) {
    file.push_back(static_cast<unsigned char>(kSides[i]));
    file.push_back(static_cast<unsigned char>(kSides[i]));
    file.push_back(0);  // no colour table
    file.push_back(0);
    Put16(file, 1);
    Put16(file, 32);
    Put32(file, static_cast<uint32_t>(images[static_cast<size_t>(i)].size()));
    Put32(file, offset);
    offset += static_cast<uint32_t>(images[static_cast<size_t>(i)].size());
  }
  for (const auto& image : images) file.insert(file.end(), image.begin(), image.end());
  return WriteWholeFile("make_icon", argv[1], file);
}
