// PNG files in and out as 8-bit RGB: the program's `shot:` pictures and the
// pictures expected of them, and the X server's screen grabs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> bytes;  // R, G, B per pixel, row-major
};

bool ReadPng(const std::string& path, RgbImage& image);
bool WritePng(const std::string& path, const RgbImage& image);
