// The deep counts of many pixels at once: the perturbed iteration of several
// pixels side by side in the lanes of one vector (four doubles with AVX2,
// two with SSE2), each lane's arithmetic the scalar loop's own expression in
// its own order, so every count is DeepPixels::Count's to the last bit. What
// is rare (a bilinear step, an escape near the circle, a rebase, a pause for
// the stop request) is done for its lane alone by the scalar loop's own
// pieces; a lane whose pixel is done takes the next one.
#pragma once

#include <cstdint>

#include "core/deep_count.h"
#include "core/plane_arithmetic.h"

enum class DeepLanes { kOne = 1, kTwo = 2, kFour = 4 };

// Four where the processor has AVX2, two otherwise: asked once.
DeepLanes WidestDeepLanes();
bool HasDeepLanes(DeepLanes lanes);

// PlaneArithmetic::CountLine's and CountPixels' counts of `pixels`: equal to
// pixels.Count on every pixel, whichever lanes count them (kOne: Count
// itself, one pixel after another). With stopAtLimit the first count equal
// to the limit is the last one made; returns how many were made.
int32_t CountDeepLine(const DeepPixels& pixels, const PixelLine& line, int32_t limit,
                      bool stopAtLimit, int32_t* counts, DeepLanes lanes = WidestDeepLanes());
void CountDeepPixels(const DeepPixels& pixels, const PixelAt* at, int32_t n, int32_t limit,
                     int32_t* counts, DeepLanes lanes = WidestDeepLanes());
