// The drawing palette's entries, computed once at compile time.
#include "core/palette.h"

#include <array>

namespace {

constexpr std::array<PaletteColour, 256> MakeColours() {
  std::array<PaletteColour, 256> c{};
  c[0] = {0, 0, 0, kPaletteReserved};
  // With i up to 50 both bytes stay within 0 to 250, and the last ramp ends at entry 205 + 50 =
  // 255. Neighbouring ramps meet on a repeated colour: entries 51 and 52 are both 250, 250, 0.
  for (int i = 0; i < 51; ++i) {
    const auto up = static_cast<uint8_t>(5 * i);
    const auto down = static_cast<uint8_t>(250 - 5 * i);
    c[1 + i] = {250, up, 0, kPaletteReserved};
    c[52 + i] = {down, 250, 0, kPaletteReserved};
    c[103 + i] = {0, 250, up, kPaletteReserved};
    c[154 + i] = {0, down, 250, kPaletteReserved};
    c[205 + i] = {up, 0, 250, kPaletteReserved};
  }
  return c;
}

}  // namespace

constinit const std::array<PaletteColour, 256> kDrawPaletteColours = MakeColours();
