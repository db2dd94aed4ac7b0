// The zoom's pace by the clock (step_clock.h), and the run's one clock.
#include "platform/framework/step_clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/device/screen_refresh.h"
#include "platform/display.h"
#include "platform/reset_pieces.h"
#include "platform/services/services.h"

int StepClock::Take(double now) {
  if (!started_) {
    started_ = true;
    origin_ = now;
    taken_ = 1;
    return 1;
  }
  // The steps due by the sixtieth nearest to now (NextDue's time included,
  // whatever its rounding), the first one counted.
  const int64_t reached =
      static_cast<int64_t>(std::floor((now - origin_) * kZoomStepsPerSecond + 0.5 + 1e-6)) + 1;
  const int64_t due = reached - taken_;
  if (due <= 0) return 0;
  if (due <= kMostStepsPerRefresh) {
    taken_ = reached;
    return static_cast<int>(due);
  }
  // Held up: the steps missed are let go, and the last one taken now counts
  // as due now.
  taken_ += kMostStepsPerRefresh;
  origin_ = now - static_cast<double>(taken_ - 1) / kZoomStepsPerSecond;
  return kMostStepsPerRefresh;
}

double StepClock::NextDue() const {
  // Rounded to the nearest sixtieth, step n is due half a sixtieth before
  // its own.
  return started_ ? origin_ + (static_cast<double>(taken_) - 0.5) / kZoomStepsPerSecond : 0;
}

double StepClock::DueAt(int64_t index) const {
  return origin_ + static_cast<double>(index) / kZoomStepsPerSecond;
}

namespace {

struct RunClock {
  StepClock Clock;
  int64_t VirtualSteps = 0;  // headless
};

RunClock& TheClock() {
  static RunClock clock;
  return clock;
}

bool PacedByTheClock() {
  const DisplayBackend* display = CurrentDisplay();
  return display && display->PacedByRefresh();
}

}  // namespace

int TakeDueZoomSteps() {
  RunClock& run = TheClock();
  if (!PacedByTheClock()) {
    ++run.VirtualSteps;
    NoteScreenRefresh(ZoomSeconds());
    return 1;
  }
  return run.Clock.Take(MonotonicSeconds());
}

double LastZoomStepDue() {
  const RunClock& run = TheClock();
  if (!PacedByTheClock()) return ZoomSeconds();
  return run.Clock.Started() ? run.Clock.DueAt(run.Clock.Taken() - 1) : ZoomSeconds();
}

void WaitForZoomStep() {
  const RunClock& run = TheClock();
  if (!PacedByTheClock() || !run.Clock.Started()) return;
  const double left = run.Clock.NextDue() - MonotonicSeconds();
  if (left <= 0) return;
  std::this_thread::sleep_for(
      std::chrono::duration<double>(std::min(left, 1 / kZoomStepsPerSecond)));
}

double ZoomSeconds() {
  if (!PacedByTheClock()) return static_cast<double>(TheClock().VirtualSteps) / kZoomStepsPerSecond;
  return MonotonicSeconds();
}

void RefreshPresented() {
  if (PacedByTheClock()) NoteScreenRefresh(MonotonicSeconds());
}

void ResetStepClock() { TheClock() = RunClock{}; }
