/*
 * Runs the whole orbit in one call; half the diagonal bounds |deltaC| because the reference is the
 * centre.
 */
#include "core/deep_count.h"

#include <algorithm>

void OrbitForView(const DeepView& view, long double stepX, long double stepY, int32_t limit,
                  ReferenceOrbit& orbit) {
  orbit.Begin(view.CentreX, view.CentreY, BitsForStep(std::min(stepX, stepY)), limit,
              std::hypot(view.SpanX, view.SpanY) / 2, std::min(view.SpanX, view.SpanY));
  orbit.Finish();
}
