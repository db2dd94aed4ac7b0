// Raising the iteration limit from the seventh cycle on, under the ceiling
// (1000, more in a deep view) by the rule of tuning_walk.h. The counts of
// the walk are made under the ceiling, which is MaxIterations meanwhile.
// The arithmetic bounds the walk where its rows can lie so close that equal
// counts go on for millions of them.
#include "zoom/tuning_walk.h"
#include "zoom/zoom_engine.h"

void ZoomEngine::TuneIterations(int32_t column, int32_t row, int32_t count) {
  AutoTune = 0;
  const PlaneArithmetic& arithmetic = Arithmetic();
  const int32_t ceiling = arithmetic.TuningCeiling();
  MaxIterations = ceiling;
  const PixelGrid grid = Target();
  MaxIterations = TunedLimit<int32_t>(count, ceiling, kLowestLimit, [&](int32_t k) {
    // Rows are 16-bit, as the canvas's.
    const PixelAt pixel{column, static_cast<int16_t>(row + k)};
    int32_t n = 0;
    arithmetic.CountPixels(grid, &pixel, 1, MaxIterations, &n);
    return n;
  }, arithmetic.TuningWalkRows(CanvasHeight));
}
