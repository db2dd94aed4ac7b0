// The steps of one refresh. Only the last step draws its frame: the frames
// before it would be overwritten unseen.
#include "zoom/zoom_pace.h"

#include <limits>

#include "platform/services/services.h"

int32_t StepsPerRefresh(int16_t width) {
  const int32_t cycleSteps = (width - 1) / 2;
  const int32_t steps = (cycleSteps + kPacedCycleSteps / 2) / kPacedCycleSteps;
  return steps < 1 ? 1 : steps;
}

int32_t RefreshPace::Run(ZoomEngine& engine, int32_t steps, double workSeconds, bool lastFrame) {
  const double start = MonotonicSeconds();
  int32_t run = 0;
  double now = start;
  // The step that ends a cycle also starts the next one (the spot search,
  // column 0, the pre-fill of the whole canvas): it is left to be the last.
  auto endsCycle = [&engine] { return engine.NextColumn + 2 >= engine.CanvasWidth; };
  while (run + 1 < steps && now - start + 2 * stepSeconds_ < workSeconds &&
         !(workSeconds < std::numeric_limits<double>::infinity() && endsCycle())) {
    engine.StepWithoutFrame();
    ++run;
    const double before = now;
    now = MonotonicSeconds();
    stepSeconds_ = now - before;
  }
  if (lastFrame) {
    engine.ZoomStep();
  } else {
    engine.StepWithoutFrame();
  }
  stepSeconds_ = MonotonicSeconds() - now;
  return run + 1;
}
