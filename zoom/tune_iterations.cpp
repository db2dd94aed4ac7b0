// Raising the iteration limit from the seventh cycle on: the point that first
// reached the limit is recounted under 1000 and the walk goes down its column
// one row at a time while the counts keep growing. The new limit is the count
// two samples before the one that stopped the walk, so it never falls.
#include "zoom/zoom_engine.h"

void ZoomEngine::TuneIterations(int32_t column, int32_t row, int32_t count) {
  AutoTune = 0;
  const int32_t saved = count;
  MaxIterations = kTuningLimit;
  const PixelGrid grid = Target();
  auto countAt = [&](int32_t atRow) {
    const PixelAt pixel{column, atRow};
    int32_t n = 0;
    arithmetic_->CountPixels(grid, &pixel, 1, MaxIterations, &n);
    return n;
  };
  int32_t c = countAt(row);
  if (c >= kTuningLimit) {
    MaxIterations = saved;
    return;
  }

  int32_t current = c;
  int32_t previous = current;
  int32_t k = 0;
  do {
    previous = current;
    current = c;
    ++k;
    // The walk samples the plane and may leave the canvas; it stops only by
    // its own rule. Its rows are 16-bit, as the canvas's.
    c = countAt(static_cast<int16_t>(row + k));
  } while (!(current > c || c == MaxIterations));

  MaxIterations = previous;
  if (MaxIterations < kLowestLimit) MaxIterations = kLowestLimit;
  if (MaxIterations > kTuningLimit) MaxIterations = kTuningLimit;
}
