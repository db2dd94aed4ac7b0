// The saver window's small rules; see saver_rules.h.
#include "shell/saver_rules.h"

#include <cstdint>

#include "core/canvas_side.h"
#include "zoom/zoom_engine.h"

// Works out canvas sizes, the start picture's place and the mouse's slack from plain numbers,
// keeping no state. A setting becomes a side here, which the host-window and whole-screen rules
// build on, and the placement scales its fractions to a square.
int16_t CanvasSide(int setting, int screenHeight) {
  int side = setting;
  if (side > kLargestSide) side = kLargestSide;
  if (side == 0) {
    side = screenHeight - 40;
    // The height arrives after the first cap, so it needs its own.
    if (side > kLargestSide) side = kLargestSide;
  }
  // Below the smallest side the zoom would divide by zero or worse; a
  // full-screen setting on a screen of 41 lines or fewer ends up here too.
  if (side < kSmallestSide) side = kDefaultSide;
  return static_cast<int16_t>(side);
}

int16_t HostWindowCanvasSide(int setting, int width, int height) {
  int shorter = width < height ? width : height;
  if (shorter > kLargestSide) shorter = kLargestSide;
  if (shorter < kSmallestSide) shorter = kSmallestSide;
  int side = setting == 0 ? shorter : CanvasSide(setting, height);
  // Needed because a fixed or default side can exceed the window.
  if (side > shorter) side = shorter;
  return static_cast<int16_t>(side);
}

int16_t ScaledPerMille(int16_t side, int perMille) {
  const int scaled = side * perMille;
  int whole = scaled / 1000;
  const int rest = scaled % 1000;
  // 1500 has an odd whole 1 and becomes 2; 4500 stays 4.
  if (rest > 500 || (rest == 500 && whole % 2 != 0)) ++whole;
  return static_cast<int16_t>(whole);
}

CanvasSize CanvasForSetting(int setting, int screenWidth, int screenHeight) {
  // Canvas coordinates are 16-bit: a wider or taller screen gets a square.
  const auto fits = [](int side) { return side >= kSmallestSide && side <= INT16_MAX; };
  if (setting == kWholeScreenSide && fits(screenWidth) && fits(screenHeight)) {
    return {static_cast<int16_t>(screenWidth), static_cast<int16_t>(screenHeight)};
  }
  // A whole-screen setting that does not fit is -1, below the smallest side, so it ends as the
  // default side.
  const int16_t side = CanvasSide(setting, screenHeight);
  return {side, side};
}

Placement StartPicturePlacement(int16_t canvasWidth, int16_t canvasHeight) {
  const int16_t side = FirstSquareSide(canvasWidth, canvasHeight);
  if (canvasWidth != side || canvasHeight != side) {
    // This ends only if FirstSquareSide gives back the side of the square it chose.
    Placement at = StartPicturePlacement(side, side);
    // Half the surplus goes before the square: 1920 wide with a side of 1000 shifts x by 460.
    at.x = static_cast<int16_t>(at.x + (canvasWidth - side) / 2);
    at.y = static_cast<int16_t>(at.y + (canvasHeight - side) / 2);
    return at;
  }
  // A side of 600 gives 198, 180, 270 and 240.
  return {ScaledPerMille(canvasWidth, 330), ScaledPerMille(canvasHeight, 300),
          ScaledPerMille(canvasWidth, 450), ScaledPerMille(canvasHeight, 400)};
}

bool MovedTooFar(POINT start, POINT now) {
  constexpr int kSlack = 5;
  // From a start of 100, 95 to 105 stay; 94 and 106 count as moved.
  return static_cast<int16_t>(now.x + kSlack) < start.x ||
         static_cast<int16_t>(now.x - kSlack) > start.x ||
         static_cast<int16_t>(now.y + kSlack) < start.y ||
         static_cast<int16_t>(now.y - kSlack) > start.y;
}
