// The window's escape-time count and index rule: the core's loop under the
// window's current limit. Of the window they read MaxIterations only.
#include "zoom/saver_window.h"

int16_t SaverWindow::EscapeCount(ComplexPoint point) {
  return EscapeCountWithLimit(point, MaxIterations);
}

int32_t SaverWindow::ColorIndex(int16_t count) { return ColorIndexWithLimit(count, MaxIterations); }
