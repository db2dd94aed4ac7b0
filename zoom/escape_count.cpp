// The window's escape-time count and index rule: the core's loop under the
// window's current limit. Of the window they read MaxIterations only.
#include <typeinfo>

#include "zoom/saver_window.h"

int16_t SaverWindow::EscapeCount(ComplexPoint point) {
  return EscapeCountWithLimit(point, MaxIterations);
}

int32_t SaverWindow::ColorIndex(int16_t count) { return ColorIndexWithLimit(count, MaxIterations); }

bool SaverWindow::UsesOwnEscapeCount() {
#if defined(__GNUC__) && !defined(__clang__)
  // g++ resolves a bound member function pointer to the function the table
  // holds for this object; the unbound constant names this class's own.
  using CountFunction = int16_t (*)(SaverWindow*, ComplexPoint);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
  return (CountFunction)(this->*&SaverWindow::EscapeCount) ==
         (CountFunction)(&SaverWindow::EscapeCount);
#pragma GCC diagnostic pop
#else
  // Elsewhere only the class itself is known not to override it.
  return typeid(*this) == typeid(SaverWindow);
#endif
}
