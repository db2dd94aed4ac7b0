#include "zoom/deep_zoom.h"

#include <algorithm>
#include <cmath>

#include "zoom/tuning_walk.h"

namespace {

constexpr int32_t kLowestLimit = 50;
constexpr int32_t kEndOf80BitsCeiling = 1000;
// Limit the ceiling gains per halving past the end of 80 bits: at 1e-300
// about 23000, where tuned limits of 4000 ... 19000 have been seen.
constexpr int32_t kCeilingPerHalving = 100;
constexpr int kEndOf80BitsHalvings = 56;
constexpr int32_t kHighestCeiling = 1 << 30;

long double HalfDiagonal(const DeepView& view) { return std::hypot(view.SpanX, view.SpanY) / 2; }

}  // namespace

int32_t DeepZoom::Ceiling(long double span) {
  const int halvings = -std::ilogb(span);
  const int64_t ceiling =
      kEndOf80BitsCeiling +
      int64_t{kCeilingPerHalving} * std::max(0, halvings - kEndOf80BitsHalvings);
  return static_cast<int32_t>(std::min<int64_t>(ceiling, kHighestCeiling));
}

void DeepZoom::Enter(const ViewRect& shown, int32_t spotX, int32_t spotY, int32_t side,
                     int32_t limit) {
  Shown = DeepFromView(shown);
  Target = Shown;
  DeepPixelRectToView(side, side, spotY, spotX, side / 2, side / 2, Target);
  EnterAt(Target, side, limit);
}

void DeepZoom::EnterAt(const DeepView& view, int32_t side, int32_t limit) {
  active_ = true;
  side_ = side;
  Target = view;
  Limit = limit;
  StepX = Target.SpanX / (side_ - 1);
  StepY = Target.SpanY / (side_ - 1);
  // Nothing was computed ahead for the first view: its orbit now, for its
  // own centre. At the end of 80 bits that is some 120 bits and 1000
  // iterations, a fraction of a millisecond.
  ReferenceOrbit& orbit = orbits_[current_];
  orbit.Begin(Target.CentreX, Target.CentreY, BitsForStep(std::min(StepX, StepY)) + 2,
              Ceiling(std::min(Target.SpanX, Target.SpanY)), HalfDiagonal(Target));
  orbit.Finish();
  UseTarget(orbit);
  BeginNext();
}

bool DeepZoom::Halve(int32_t spotX, int32_t spotY) {
  Shown = Target;
  DeepPixelRectToView(side_, side_, spotY, spotX, side_ / 2, side_ / 2, Target);
  StepX = Target.SpanX / (side_ - 1);
  StepY = Target.SpanY / (side_ - 1);
  if (std::min(Target.SpanX, Target.SpanY) < kSmallestDeepSpan) return false;
  current_ = 1 - current_;
  ReferenceOrbit& orbit = orbits_[current_];
  // Only a cycle shorter than its slices would leave the orbit unfinished.
  orbit.Finish();
  UseTarget(orbit);
  BeginNext();
  return true;
}

void DeepZoom::UseTarget(ReferenceOrbit& orbit) { pixels_.Set(Target, StepX, StepY, orbit); }

// The next view lies inside the target and has half its steps: the orbit
// of the target's centre at one more bit (and two in hand) serves it, for
// deltas up to the target's half diagonal.
void DeepZoom::BeginNext() {
  ReferenceOrbit& next = orbits_[1 - current_];
  next.Begin(Target.CentreX, Target.CentreY, BitsForStep(std::min(StepX, StepY) / 2) + 2,
             Ceiling(std::min(Target.SpanX, Target.SpanY) / 2), HalfDiagonal(Target));
}

void DeepZoom::Slice() {
  ReferenceOrbit& next = orbits_[1 - current_];
  if (next.Ready()) return;
  // Spread over three quarters of the cycle's steps, so that it is done
  // well before the cycle ends.
  const int32_t steps = std::max(1, (side_ - 1) / 2 * 3 / 4);
  next.Advance(next.Length() / steps + 1);
}

void DeepZoom::Tune(int32_t column, int32_t row, int32_t count, uint8_t& autoTune) {
  autoTune = 0;
  const int32_t ceiling = Ceiling(std::min(Target.SpanX, Target.SpanY));
  Limit = ceiling;
  Limit = TunedLimit<int32_t>(count, ceiling, kLowestLimit,
                              [&](int32_t k) { return Count(column, row + k); });
}
