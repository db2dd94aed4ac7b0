// The small rules of the saver window, apart from the calls around them so
// that they can be checked on their own: the canvas side from the setting,
// where the start picture goes on the first canvas, and how far the mouse
// may stray before the saver ends.
#pragma once

#include <cstdint>

#include "config/size_setting.h"
#include "platform/framework/messages.h"
#include "platform/win_types.h"

// The canvas side for the stored setting on a screen of `screenHeight`
// lines: 0 means full screen (the height less 40), and nothing is larger
// than kLargestSide. A side below kSmallestSide (which the Size dialog
// never writes) counts as no setting at all.
int16_t CanvasSide(int setting, int screenHeight);
// The side in a host's window of width x height: never more than its
// shorter side, so that a preview pane or a small monitor shows the whole
// picture; the full-screen setting is that shorter side. At least
// kSmallestSide.
int16_t HostWindowCanvasSide(int setting, int width, int height);

// The canvas for the stored setting on a screen of screenWidth x
// screenHeight: the whole screen for kWholeScreenSide (unless a side of it
// is below 2 or above 32767), else the square of CanvasSide.
struct CanvasSize {
  int16_t Width, Height;
};
CanvasSize CanvasForSetting(int setting, int screenWidth, int screenHeight);

// Where the start picture's top-left 450 x 400 pixels go on a canvas. On a
// canvas that is not a square of up to 1000 pixels they go where they would
// on the square of FirstSquareSide (zoom/zoom_engine.h) in its middle: the
// first view is widened about that square.
struct Placement {
  int16_t x, y, w, h;
};
Placement StartPicturePlacement(int16_t canvasWidth, int16_t canvasHeight);

// side * perMille / 1000 rounded to the nearest integer, a half to the even
// neighbour (side >= 0).
int16_t ScaledPerMille(int16_t side, int perMille);

// The key that saves the view on the screen; every other key ends the saver.
inline bool SavesView(WPARAM key) { return key == VK_F5; }

// True when `now` lies more than 5 pixels from `start` along either axis,
// in the 16-bit arithmetic of screen coordinates.
bool MovedTooFar(POINT start, POINT now);
