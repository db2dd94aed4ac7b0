// same_part A.png X,Y B.png X,Y W,H: status 0 when the W x H pixels at X,Y
// of A are those at X,Y of B, whatever else either picture holds (one
// monitor's part of a shot of several against a shot of one); 1 when they
// differ (the first differing pixel on stderr), 2 when a picture cannot be
// read or the rectangle does not lie inside it.
#include <cstdio>
#include <cstring>

#include "tests/support/png_image.h"

namespace {

bool Inside(const RgbImage& image, int x, int y, int w, int h) {
  return x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= image.width && y + h <= image.height;
}

}  // namespace

int main(int argc, char** argv) {
  int ax, ay, bx, by, w, h;
  if (argc != 6 || std::sscanf(argv[2], "%d,%d", &ax, &ay) != 2 ||
      std::sscanf(argv[4], "%d,%d", &bx, &by) != 2 || std::sscanf(argv[5], "%d,%d", &w, &h) != 2) {
    std::fprintf(stderr, "usage: same_part A.png X,Y B.png X,Y W,H\n");
    return 2;
  }
  RgbImage a, b;
  if (!ReadPng(argv[1], a) || !ReadPng(argv[3], b)) {
    std::fprintf(stderr, "same_part: a picture cannot be read\n");
    return 2;
  }
  if (!Inside(a, ax, ay, w, h) || !Inside(b, bx, by, w, h)) {
    std::fprintf(stderr, "same_part: the rectangle is not inside both pictures\n");
    return 2;
  }
  for (int y = 0; y < h; ++y) {
    const uint8_t* rowA = &a.bytes[(static_cast<size_t>(ay + y) * a.width + ax) * 3];
    const uint8_t* rowB = &b.bytes[(static_cast<size_t>(by + y) * b.width + bx) * 3];
    if (std::memcmp(rowA, rowB, static_cast<size_t>(w) * 3) == 0) continue;
    for (int x = 0; x < w; ++x) {
      if (std::memcmp(rowA + 3 * x, rowB + 3 * x, 3) != 0) {
        std::fprintf(stderr, "same_part: first difference at %d,%d of the rectangle\n", x, y);
        return 1;
      }
    }
  }
  return 0;
}
