// Stretches of index canvases onto the screen, kept as what they would draw
// until their pixels are wanted. A zoom step's stretch covers most of a
// whole screen, and a backend copies what changed into its own buffer at
// the next present: widening the rows straight into that buffer
// (DrawScreenArea, gdi.h) writes each pixel once instead of twice. The
// screen image itself gets them only when something reads it (a shot, a
// fade, GetPixel), draws over them, or is about to change their source.
#pragma once

#include <cstdint>

#include "platform/device/device_state.h"

namespace device {

// Every pending stretch into the screen image.
void SettleScreen();
// The pending stretches from `source` into the screen image: it is about
// to change, or go.
void SettleStretchesFrom(const Surface* source);
// `source` is about to be drawn over whole: a pending stretch from it keeps
// its pixels as they are (the buffer goes to the stretch) and the surface
// gets a buffer of the same size whose contents do not matter. True when
// no pending stretch needs `source` any more; false (nothing changed) when
// memory is short.
bool HandOverPixels(Surface& source);
// One stretch into the screen image, if pending.
void Settle(ScreenStretch& stretch);
// Before a drawing onto columns x0 ... x1-1 of rows y0 ... y1-1 of the
// screen: a pending stretch all inside them is dropped (the drawing covers
// all it would draw), one they only touch is settled.
void ClearScreenFor(int64_t x0, int64_t y0, int64_t x1, int64_t y1);

}  // namespace device
