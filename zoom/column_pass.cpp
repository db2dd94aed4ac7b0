// The column pass: the even rows of one column, counted into ColumnColors.
// With the engine's own EscapeCount the rows go two at a time through the
// core's paired loop; the results are those of counting them one by one,
// tuning included.
#include <algorithm>

#include "zoom/zoom_engine.h"

void ZoomEngine::CountColumn(long double re, bool tune) {
  ComplexPoint point;
  point.Re = re;
  // One row as the pass has always counted it.
  auto countRow = [&](int16_t row, int16_t count) {
    if (tune && AutoTune && count == MaxIterations) TuneIterations(point, row, count);
    // The old count, judged against the limit the tuning may have raised.
    ColumnColors[row / 2] = static_cast<BYTE>(ColorIndex(count));
  };

  int16_t row = 0;
  if (UsesOwnEscapeCount()) {
    for (; row + 2 < CanvasHeight; row = static_cast<int16_t>(row + 4)) {
      const int16_t second = static_cast<int16_t>(row + 2);
      ComplexPoint below;
      SetComplexPoint(below, re, PixelIm(second, StepY, TargetView));
      point.Im = PixelIm(row, StepY, TargetView);
      const int16_t limit = MaxIterations;
      const CountPair counts = EscapeCountPairWithLimit(point, below, limit);
      countRow(row, counts.First);
      // The second row was counted before the first could tune. A count
      // below both limits is the same under either; any other is counted
      // again under the limit now in force.
      int16_t count = counts.Second;
      if (MaxIterations != limit && count >= std::min(limit, MaxIterations)) {
        count = EscapeCount(below);
      }
      point = below;
      countRow(second, count);
    }
  }
  for (; row < CanvasHeight; row = static_cast<int16_t>(row + 2)) {
    point.Im = PixelIm(row, StepY, TargetView);
    countRow(row, EscapeCount(point));
  }
}

void ZoomEngine::CountDeepColumn(int16_t column, bool tune) {
  for (int16_t row = 0; row < CanvasHeight; row = static_cast<int16_t>(row + 2)) {
    const int32_t count = Deep.Count(column, row);
    if (tune && AutoTune && count == Deep.Limit) Deep.Tune(column, row, count, AutoTune);
    ColumnColors[row / 2] = Deep.Index(count);
  }
}
