#include "core/deep_count.h"

#include <algorithm>

void DeepRowIndices(const DeepPixels& pixels, int32_t row, int32_t width, int32_t limit,
                    uint8_t* indices) {
  for (int32_t x = 0; x < width; ++x) indices[x] = DeepColorIndex(pixels.Count(x, row, limit), limit);
}

void OrbitForView(const DeepView& view, long double stepX, long double stepY, int32_t limit,
                  ReferenceOrbit& orbit) {
  orbit.Begin(view.CentreX, view.CentreY, BitsForStep(std::min(stepX, stepY)), limit,
              std::hypot(view.SpanX, view.SpanY) / 2);
  orbit.Finish();
}
