// Five ramps of 51 entries after black, at full intensity 250.
#include "tests/model/model_palette.h"

namespace zoom_model {

const std::array<Rgb, 256>& PaletteColours() {
  static const std::array<Rgb, 256> colours = [] {
    std::array<Rgb, 256> c{};
    for (int i = 0; i <= 50; ++i) {
      const auto up = static_cast<uint8_t>(5 * i);
      const auto down = static_cast<uint8_t>(250 - 5 * i);
      // Neighbouring ramps share their end colour: entries 51 and 52 are both {250, 250, 0}.
      // Together they fill 1 to 255, and entry 0 keeps the zeros of the initialiser.
      c[1 + i] = {250, up, 0};
      c[52 + i] = {down, 250, 0};
      c[103 + i] = {0, 250, up};
      c[154 + i] = {0, down, 250};
      c[205 + i] = {up, 0, 250};
    }
    return c;
  }();
  return colours;
}

uint8_t NearestIndex(Rgb colour) {
  const auto& c = PaletteColours();
  int best = 0;
  long best_distance = -1;
  for (int i = 0; i < 256; ++i) {
    const long dr = long{colour.r} - c[i].r;
    const long dg = long{colour.g} - c[i].g;
    const long db = long{colour.b} - c[i].b;
    const long d = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the earlier entry: white is 65075 away from 51, 153 and 255
    // alike, and 51 wins. A negative best means nothing has been measured yet.
    if (best_distance < 0 || d < best_distance) {
      best = i;
      best_distance = d;
    }
  }
  return static_cast<uint8_t>(best);
}

}  // namespace zoom_model
