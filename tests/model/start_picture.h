// The start picture as the model sees it: the device-independent bitmap file
// read into top-down RGB rows, then drawn into the first canvas the way the
// device draws a DIB-made bitmap into an indexed canvas.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/model/model_palette.h"

namespace zoom_model {

struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  // row-major, row 0 at the top
};

// Uncompressed 1, 4, 8, 24 or 32 bits per pixel with a 40-byte header;
// false for anything else or a file too short for what it announces.
bool ReadDib(const std::string& path, RgbPicture& picture);

// The first canvas of a side: index 5 inside a black one-pixel outline, the
// picture's top-left 450 x 400 pixels stretched into its placement rectangle.
std::vector<uint8_t> FirstCanvas(int side, const RgbPicture& picture);

// R(side * parts / 1000), halves to even.
int PlacementValue(int side, int parts);

}  // namespace zoom_model
