// same_pixels A.png B.png [X,Y,W,H]: status 0 when both pictures have the
// same size and the same colour at every pixel (of the rectangle, when one
// is given), however each file was encoded; 1 when they differ (the first
// differing pixel on stderr), 2 when one cannot be read. Pictures of two
// builds whose PNG encoders differ are compared so.
#include <cstdio>

#include "tests/support/png_image.h"

int main(int argc, char** argv) {
  int left = 0, top = 0, width = -1, height = -1;
  if ((argc != 3 && argc != 4) ||
      (argc == 4 && std::sscanf(argv[3], "%d,%d,%d,%d", &left, &top, &width, &height) != 4)) {
    std::fprintf(stderr, "usage: same_pixels A.png B.png [X,Y,W,H]\n");
    return 2;
  }
  RgbImage a, b;
  for (int i : {1, 2}) {
    if (!ReadPng(argv[i], i == 1 ? a : b)) {
      std::fprintf(stderr, "same_pixels: %s cannot be read\n", argv[i]);
      return 2;
    }
  }
  if (a.width != b.width || a.height != b.height) {
    std::fprintf(stderr, "same_pixels: %dx%d against %dx%d\n", a.width, a.height, b.width, b.height);
    return 1;
  }
  if (width < 0) {
    width = a.width;
    height = a.height;
  }
  if (left < 0 || top < 0 || left + width > a.width || top + height > a.height) {
    std::fprintf(stderr, "same_pixels: the rectangle is not inside the %dx%d picture\n", a.width,
                 a.height);
    return 2;
  }
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      const size_t at = (static_cast<size_t>(y) * a.width + x) * 3;
      if (a.bytes[at] != b.bytes[at] || a.bytes[at + 1] != b.bytes[at + 1] ||
          a.bytes[at + 2] != b.bytes[at + 2]) {
        std::fprintf(stderr, "same_pixels: first difference at %d,%d\n", x, y);
        return 1;
      }
    }
  }
  return 0;
}
