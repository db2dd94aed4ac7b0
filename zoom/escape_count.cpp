// The engine's escape-time count and index rule: the core's loop under the
// engine's current limit. Of the engine they read MaxIterations only.
#include <typeinfo>

#include "zoom/zoom_engine.h"

int16_t ZoomEngine::EscapeCount(ComplexPoint point) {
  return EscapeCountWithLimit(point, MaxIterations);
}

int32_t ZoomEngine::ColorIndex(int16_t count) { return ColorIndexWithLimit(count, MaxIterations); }

bool ZoomEngine::UsesOwnEscapeCount() {
#if defined(__GNUC__) && !defined(__clang__)
  // g++ resolves a bound member function pointer to the function the table
  // holds for this object; the unbound constant names this class's own.
  using CountFunction = int16_t (*)(ZoomEngine*, ComplexPoint);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
  return (CountFunction)(this->*&ZoomEngine::EscapeCount) ==
         (CountFunction)(&ZoomEngine::EscapeCount);
#pragma GCC diagnostic pop
#else
  // Elsewhere only the class itself is known not to override it.
  return typeid(*this) == typeid(ZoomEngine);
#endif
}
