// The saver window's small rules; see saver_rules.h.
#include "shell/saver_rules.h"

int16_t CanvasSide(int setting, int screenHeight) {
  int side = setting;
  if (side > kLargestSide) side = kLargestSide;
  if (side == 0) {
    side = screenHeight - 40;
    if (side > kLargestSide) side = kLargestSide;
  }
  // Below 2 the zoom would divide by zero or worse; a full-screen setting
  // on a screen of 41 lines or fewer ends up here too.
  if (side < 2) side = kDefaultSide;
  return static_cast<int16_t>(side);
}

int16_t HostWindowCanvasSide(int setting, int width, int height) {
  int shorter = width < height ? width : height;
  if (shorter > kLargestSide) shorter = kLargestSide;
  if (shorter < 2) shorter = 2;
  int side = setting == 0 ? shorter : CanvasSide(setting, height);
  if (side > shorter) side = shorter;
  return static_cast<int16_t>(side);
}

int16_t ScaledPerMille(int16_t side, int perMille) {
  const int scaled = side * perMille;
  int whole = scaled / 1000;
  const int rest = scaled % 1000;
  if (rest > 500 || (rest == 500 && whole % 2 != 0)) ++whole;
  return static_cast<int16_t>(whole);
}

Placement StartPicturePlacement(int16_t canvasWidth, int16_t canvasHeight) {
  return {ScaledPerMille(canvasWidth, 330), ScaledPerMille(canvasHeight, 300),
          ScaledPerMille(canvasWidth, 450), ScaledPerMille(canvasHeight, 400)};
}

bool MovedTooFar(POINT start, POINT now) {
  constexpr int kSlack = 5;
  return static_cast<int16_t>(now.x + kSlack) < start.x ||
         static_cast<int16_t>(now.x - kSlack) > start.x ||
         static_cast<int16_t>(now.y + kSlack) < start.y ||
         static_cast<int16_t>(now.y - kSlack) > start.y;
}
