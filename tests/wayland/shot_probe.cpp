// What a screenshot shows in one rectangle:
//   shot_probe FILE X Y W H        ->  "colours N black B of T"
//   shot_probe --sum FILE X Y W H  ->  a checksum of the rectangle's pixels
// N distinct colours, B of the T pixels black; two rectangles of the same
// size and checksum show the same picture. Status 1 when the file cannot
// be read or the rectangle leaves the picture.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "tests/support/png_image.h"

int main(int argc, char** argv) {
  const bool sum = argc == 7 && std::string(argv[1]) == "--sum";
  if (sum) {
    --argc;
    ++argv;
  }
  if (argc != 6) {
    std::fprintf(stderr, "usage: shot_probe [--sum] FILE X Y W H\n");
    return 2;
  }
  RgbImage image;
  if (!ReadPng(argv[1], image)) {
    std::fprintf(stderr, "shot_probe: cannot read %s\n", argv[1]);
    return 1;
  }
  const int x0 = std::atoi(argv[2]), y0 = std::atoi(argv[3]);
  const int w = std::atoi(argv[4]), h = std::atoi(argv[5]);
  if (x0 < 0 || y0 < 0 || w <= 0 || h <= 0 || x0 + w > image.width || y0 + h > image.height) {
    std::fprintf(stderr, "shot_probe: %dx%d+%d+%d is not inside the %dx%d picture\n", w, h, x0, y0,
                 image.width, image.height);
    return 1;
  }
  if (sum) {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (int y = y0; y < y0 + h; ++y) {
      const uint8_t* p = &image.bytes[(static_cast<size_t>(y) * image.width + x0) * 3];
      for (size_t i = 0; i < static_cast<size_t>(w) * 3; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
    }
    std::printf("%016llx\n", static_cast<unsigned long long>(hash));
    return 0;
  }
  std::set<unsigned> colours;
  long black = 0;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      const uint8_t* p = &image.bytes[(static_cast<size_t>(y) * image.width + x) * 3];
      const unsigned rgb = (p[0] << 16) | (p[1] << 8) | p[2];
      colours.insert(rgb);
      black += rgb == 0;
    }
  }
  std::printf("colours %zu black %ld of %ld\n", colours.size(), black, static_cast<long>(w) * h);
  return 0;
}
