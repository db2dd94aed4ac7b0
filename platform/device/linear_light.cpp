// The sRGB transfer curve, tabled once (see linear_light.h).
#include "platform/device/linear_light.h"

#include <cmath>

namespace {

double SrgbToLinear(double s) {
  return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

double LinearToSrgbValue(double l) {
  return l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
}

LinearLight MakeTables() {
  LinearLight t{};
  for (int s = 0; s < 256; ++s) {
    t.fromSrgb[s] = static_cast<uint16_t>(std::lround(SrgbToLinear(s / 255.0) * kLinearMax));
  }
  // Each level is read as the middle of the linear values it stands for,
  // so that the way there and back gives every byte back.
  for (uint32_t level = 0; level < kLinearLevels; ++level) {
    const double middle = (level + 0.5) * (1u << kLinearShift) / kLinearMax;
    long s = std::lround(LinearToSrgbValue(middle > 1 ? 1 : middle) * 255);
    t.toSrgb[level] = static_cast<uint8_t>(s > 255 ? 255 : s);
  }
  return t;
}

}  // namespace

const LinearLight& TheLinearLight() {
  static const LinearLight tables = MakeTables();
  return tables;
}
