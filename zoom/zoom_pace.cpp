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
  Begin(steps);
  while (going_) {
    if (LastStep(engine, workSeconds) && lastFrame) {
      engine.ZoomStep();
    } else {
      engine.StepWithoutFrame();
    }
    Stepped();
  }
  return run_;
}

void RefreshPace::Begin(int32_t steps) {
  steps_ = steps;
  run_ = 0;
  start_ = now_ = MonotonicSeconds();
  going_ = true;
}

bool RefreshPace::LastStep(const ZoomEngine& engine, double workSeconds) {
  // The step that ends a cycle also starts the next one (the spot search,
  // column 0, the pre-fill of the whole canvas): it is left to be the last.
  const bool endsCycle = engine.NextColumn + 2 >= engine.CanvasWidth;
  last_ = !(run_ + 1 < steps_ && now_ - start_ + 2 * stepSeconds_ < workSeconds &&
            !(workSeconds < std::numeric_limits<double>::infinity() && endsCycle));
  return last_;
}

void RefreshPace::Stepped() {
  ++run_;
  const double before = now_;
  now_ = MonotonicSeconds();
  stepSeconds_ = now_ - before;
  going_ = !last_;
}
