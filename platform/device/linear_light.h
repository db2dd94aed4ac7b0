// Light as it adds up: sRGB bytes turned into linear light and back by
// tables, so that blends and filters average what the eye would see from
// the mixed light, not the sRGB numbers (halfway from red to blue in sRGB
// numbers is far darker than half of each). No pow per pixel: a table of
// 256 entries one way, of kLinearLevels the other.
#pragma once

#include <cstdint>

// Linear light as 0 ... kLinearMax (kLinearMax = full sRGB 255); the way
// back looks at the top kLinearBits bits.
constexpr int kLinearShift = 2;
constexpr int kLinearBits = 14;
constexpr uint32_t kLinearMax = (1u << (kLinearBits + kLinearShift)) - 1;
constexpr uint32_t kLinearLevels = 1u << kLinearBits;

struct LinearLight {
  uint16_t fromSrgb[256];            // sRGB byte -> linear 0 ... kLinearMax
  uint8_t toSrgb[kLinearLevels];     // linear >> kLinearShift -> sRGB byte
};

// The tables, made on first use.
const LinearLight& TheLinearLight();

inline uint8_t LinearToSrgb(const LinearLight& light, uint32_t linear) {
  return light.toSrgb[linear >> kLinearShift];
}

// Each channel of two 0x00RRGGBB pixels mixed in linear light: `weight`
// of 256 parts of `to`, the rest of `from`.
inline uint32_t MixLinear(const LinearLight& light, uint32_t from, uint32_t to,
                          uint32_t weight) {
  const uint32_t keep = 256 - weight;
  const auto mix = [&](int shift) {
    const uint32_t a = light.fromSrgb[(from >> shift) & 0xFF];
    const uint32_t b = light.fromSrgb[(to >> shift) & 0xFF];
    return static_cast<uint32_t>(LinearToSrgb(light, (a * keep + b * weight) >> 8)) << shift;
  };
  return mix(16) | mix(8) | mix(0);
}
