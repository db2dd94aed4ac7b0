// Raising the iteration limit from the seventh cycle on, under the ceiling
// of 1000 (tuning_walk.h). EscapeCount reads MaxIterations, so the ceiling
// is the limit while the walk counts.
#include "zoom/tuning_walk.h"
#include "zoom/zoom_engine.h"

void ZoomEngine::TuneIterations(ComplexPoint& point, int16_t row, int16_t count) {
  AutoTune = 0;
  MaxIterations = kTuningLimit;
  MaxIterations = TunedLimit<int16_t>(count, kTuningLimit, kLowestLimit, [&](int32_t k) {
    if (k > 0) point.Im = PixelIm(static_cast<int16_t>(row + k), StepY, TargetView);
    return EscapeCount(point);
  });
}
