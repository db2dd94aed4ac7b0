// Raising the iteration limit from the seventh cycle on: the point that first
// reached the limit is recounted under 1000 and the walk goes down its column
// one row at a time while the counts keep growing. The new limit is the count
// two samples before the one that stopped the walk, so it never falls.
#include "zoom/zoom_engine.h"

void ZoomEngine::TuneIterations(ComplexPoint& point, int16_t row, int16_t count) {
  AutoTune = 0;
  const int16_t saved = count;
  MaxIterations = kTuningLimit;
  int16_t c = EscapeCount(point);
  if (c >= kTuningLimit) {
    MaxIterations = saved;
    return;
  }

  int16_t current = c;
  int16_t previous = current;
  int16_t k = 0;
  do {
    previous = current;
    current = c;
    ++k;
    // The walk samples the plane and may leave the canvas; it stops only by
    // its own rule.
    point.Im = PixelIm(static_cast<int16_t>(row + k), StepY, TargetView);
    c = EscapeCount(point);
  } while (!(current > c || c == MaxIterations));

  MaxIterations = previous;
  if (MaxIterations < kLowestLimit) MaxIterations = kLowestLimit;
  if (MaxIterations > kTuningLimit) MaxIterations = kTuningLimit;
}
