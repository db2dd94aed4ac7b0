// The column pass: the even rows of one column, counted into ColumnColors.
// The arithmetic counts the column as far as the first row at the limit
// while the limit may still be tuned; after the tuning the rest of the
// column is counted under the new limit. In a deep view the counts of the
// central half also go to Peak, for the next spot search, where the
// arithmetic's spot follows it.
#include "zoom/zoom_engine.h"

void ZoomEngine::CountColumn(int16_t column, bool tune) {
  const int32_t rows = (CanvasHeight + 1) / 2;
  const int16_t centreColumn = static_cast<int16_t>(CanvasWidth / 2);
  const int16_t centreRow = static_cast<int16_t>(CanvasHeight / 2);
  const bool notePeak =
      Arithmetic().SpotFollowsPeak() && column >= CanvasWidth / 4 && column < CanvasWidth / 4 + CanvasWidth / 2;
  int32_t done = 0;
  while (done < rows) {
    const bool mayTune = tune && AutoTune;
    const PixelGrid grid = Target();
    const PixelLine line{column, 2 * done, 0, 2, rows - done};
    const int32_t counted =
        CountLine(grid, line, mayTune, counts_.data());
    for (int32_t k = 0; k < counted; ++k) {
      const int32_t count = counts_[static_cast<size_t>(k)];
      if (mayTune && count == MaxIterations) TuneIterations(column, 2 * (done + k), count);
      // The count, judged against the limit the tuning may have raised.
      ColumnColors[static_cast<size_t>(done + k)] = ColorIndex(count);
      const int32_t row = 2 * (done + k);
      if (notePeak && row >= CanvasHeight / 4 && row < CanvasHeight / 4 + CanvasHeight / 2) {
        Peak.Note(count, column, static_cast<int16_t>(row), centreColumn, centreRow);
      }
    }
    done += counted;
  }
}
