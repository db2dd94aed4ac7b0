// Screenshots in and out: the program's `shot:` pictures are read as RGB, and
// where they differ from the model the expected picture is written beside
// them for a person to compare.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zoom_model {

struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> bytes;  // R, G, B per pixel, row-major
};

bool ReadPng(const std::string& path, RgbImage& image);
bool WritePng(const std::string& path, const RgbImage& image);

}  // namespace zoom_model
