// The drawing palette's colours and the nearest-entry rule by which a plain
// colour becomes an index, as the model's reference for the real device.
#pragma once

#include <array>
#include <cstdint>

namespace zoom_model {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

const std::array<Rgb, 256>& PaletteColours();

// Squared distance, the lowest index on a tie.
uint8_t NearestIndex(Rgb colour);

}  // namespace zoom_model
