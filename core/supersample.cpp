/*
 * Averages sample colours in linear light: channel bytes are decoded through a table, summed, then
 * divided and encoded back to sRGB.
 */
#include "core/supersample.h"

#include <array>
#include <cmath>

namespace {

double Decode(int value) {
  const double v = value / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Computed once before main; every sample reads it.
const std::array<double, 256> kLight = [] {
  std::array<double, 256> table{};
  for (int i = 0; i < 256; ++i) table[static_cast<size_t>(i)] = Decode(i);
  return table;
}();

}  // namespace

double SrgbToLinear(uint8_t value) { return kLight[value]; }

uint8_t LinearToSrgb(double light) {
  // The negated test also catches NaN, which would otherwise reach lround.
  if (!(light > 0)) return 0;
  if (light >= 1) return 255;
  const double v = light <= 0.0031308 ? 12.92 * light : 1.055 * std::pow(light, 1 / 2.4) - 0.055;
  return static_cast<uint8_t>(std::lround(v * 255));
}

void LinearLightMean::Take(uint8_t* rgb) {
  // With no samples the sums are 0, and dividing by 1 gives black instead of 0 / 0.
  const double n = count_ > 0 ? count_ : 1;
  rgb[0] = LinearToSrgb(red_ / n);
  rgb[1] = LinearToSrgb(green_ / n);
  rgb[2] = LinearToSrgb(blue_ / n);
  *this = LinearLightMean{};
}
