// Many samples per pixel: where they lie in the pixel and how their colours
// become the pixel's. Nothing here counts: a renderer asks for the offsets,
// finds each sample's colour its own way and hands the colours in.
#pragma once

#include <cstdint>

// Samples per side of a pixel: 1 ... kMostSamplesPerSide.
constexpr int kMostSamplesPerSide = 8;

// Where sample i of n (0 <= i < n) lies along one axis, in pixels from the
// point the pixel stands for: (2i + 1 - n) / (2n), the centres of n equal
// strips of the pixel, which reaches half a pixel either side of its point.
// n = 1 gives 0, the point itself.
inline long double SampleOffset(int i, int n) {
  return static_cast<long double>(2 * i + 1 - n) / (2 * n);
}

// The light of an sRGB channel value: the standard transfer curve undone.
double SrgbToLinear(uint8_t value);
// A light of 0 ... 1 as an sRGB channel value, rounded to the nearest.
uint8_t LinearToSrgb(double light);

// The mean of sample colours, taken in linear light: the sum of each
// channel's light in the order the samples come, divided by their number.
class LinearLightMean {
 public:
  void Add(uint8_t red, uint8_t green, uint8_t blue) {
    red_ += SrgbToLinear(red);
    green_ += SrgbToLinear(green);
    blue_ += SrgbToLinear(blue);
    ++count_;
  }
  // The mean as sRGB red, green, blue into rgb[0 ... 2]; starts a new mean.
  void Take(uint8_t* rgb);

 private:
  double red_ = 0, green_ = 0, blue_ = 0;
  int count_ = 0;
};
