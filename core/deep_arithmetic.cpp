#include "core/deep_arithmetic.h"

#include "core/deep_count_lanes.h"

#include <algorithm>
#include <cmath>

namespace {

// Limit the ceiling gains per halving past the end of 80 bits (some 56
// halvings of the first view): at 1e-300 it is about 95000, well above the
// limits of 4000 ... 20000 the tuning has been seen to choose there.
constexpr int32_t kCeilingPerHalving = 100;
constexpr int kEndOf80BitsHalvings = 56;
constexpr int32_t kHighestCeiling = 1 << 30;

long double HalfDiagonal(const DeepView& view) { return std::hypot(view.SpanX, view.SpanY) / 2; }

}  // namespace

long double DeepArithmetic::SmallerSpan(const DeepView& view) {
  return std::min(view.SpanX, view.SpanY);
}

int32_t DeepArithmetic::Ceiling(long double span) {
  const int halvings = -std::ilogb(span);
  const int64_t ceiling =
      kTuningLimit +
      int64_t{kCeilingPerHalving} * std::max(0, halvings - kEndOf80BitsHalvings);
  return static_cast<int32_t>(std::min<int64_t>(ceiling, kHighestCeiling));
}

// The orbit for a cycle is begun a cycle ahead, before the tuning of that
// cycle has chosen its limit. On the seeded paths at side 600 (seeds 1 and
// 7, 200 cycles) one cycle's tuning raised the limit at most 3.2-fold and by
// at most 540: four times the limit so far, plus 1000 for the low limits at
// the end of 80 bits, covers that. A longer limit than the orbit costs only
// time (the counts rebase at its end), so this is a margin for speed.
int32_t DeepArithmetic::OrbitLength(long double span, int32_t limit) {
  const int64_t wanted = 4 * int64_t{limit} + 1000;
  return std::max(limit, static_cast<int32_t>(std::min<int64_t>(wanted, Ceiling(span))));
}

DeepArithmetic::~DeepArithmetic() { AbandonNext(); }

void DeepArithmetic::NoteLimit(int32_t limit) const {
  int32_t seen = highestLimit_.load(std::memory_order_relaxed);
  while (limit > seen && !highestLimit_.compare_exchange_weak(seen, limit)) {
  }
}

bool DeepArithmetic::TakeOver(const DeepView& shown, int16_t width, int16_t height,
                              int16_t spotColumn, int16_t spotRow, int32_t limit,
                              PixelGrid& grid) {
  DeepView view = shown;
  DeepPixelRectToView(width, height, spotRow, spotColumn, width / 2, height / 2, view);
  StartAt(view, width, height, limit, grid);
  shown_ = shown;
  return true;
}

bool DeepArithmetic::StartAt(const DeepView& view, int32_t width, int32_t height,
                             int32_t limit, PixelGrid& grid) {
  AbandonNext();
  highestLimit_.store(limit, std::memory_order_relaxed);
  width_ = width;
  height_ = height;
  target_ = view;
  shown_ = view;
  stepX_ = target_.SpanX / (width_ - 1);
  stepY_ = target_.SpanY / (height_ - 1);
  // Nothing was computed ahead for a first view: its orbit now, for its own
  // centre, with the bit the next view needs, so that it serves that view
  // too and the first cycle start does not wait for a whole orbit. At the
  // end of 80 bits that is some 120 bits and 1000 iterations, a fraction of
  // a millisecond.
  ReferenceOrbit& orbit = orbits_[current_];
  const long double span = SmallerSpan(target_);
  orbit.Begin(target_.CentreX, target_.CentreY, BitsForStep(std::min(stepX_, stepY_) / 2) + 2,
              std::max(OrbitLength(span, limit), OrbitLength(span / 2, limit)),
              HalfDiagonal(target_), span / 2);
  orbit.Finish();
  UseTarget(orbit, grid);
  firstServesNext_ = true;
  return true;
}

void DeepArithmetic::Restart(const PixelGrid& grid) {
  PixelGrid ignored = grid;
  StartAt(DeepFromView(grid.View), width_ ? width_ : 2, height_ ? height_ : 2,
          highestLimit_.load(std::memory_order_relaxed), ignored);
}

void DeepArithmetic::HalveView(PixelGrid& grid, int16_t width, int16_t height,
                               int16_t spotColumn, int16_t spotRow) {
  shown_ = target_;
  width_ = width;
  height_ = height;
  DeepPixelRectToView(width, height, spotRow, spotColumn, width / 2, height / 2, target_);
  stepX_ = target_.SpanX / (width_ - 1);
  stepY_ = target_.SpanY / (height_ - 1);
  if (!firstServesNext_) current_ = 1 - current_;
  firstServesNext_ = false;
  AwaitNext();
  ReferenceOrbit& orbit = orbits_[current_];
  // Only a cycle shorter than its slices leaves the orbit unfinished here.
  orbit.Finish();
  UseTarget(orbit, grid);
  BeginNext();
}

bool DeepArithmetic::TooFine(const PixelGrid&) const {
  return SmallerSpan(target_) < kSmallestDeepSpan;
}

void DeepArithmetic::UseTarget(ReferenceOrbit& orbit, PixelGrid& grid) {
  counted_ = &orbit;
  pixels_.Set(target_, stepX_, stepY_, orbit);
  grid = {NearestViewRect(target_), stepX_, stepY_, &target_};
}

const DeepPixels& DeepArithmetic::PixelsFor(const PixelGrid& grid, DeepPixels& other) const {
  if (grid.Precise == &target_ && grid.StepX == stepX_ && grid.StepY == stepY_) return pixels_;
  other.Set(grid.Precise ? *grid.Precise : DeepFromView(grid.View), grid.StepX, grid.StepY,
            *counted_);
  return other;
}

bool DeepArithmetic::ShownRectView(int32_t canvasWidth, int32_t canvasHeight, int32_t centreRow,
                                   int32_t centreColumn, int32_t width, int32_t height,
                                   DeepView& view) const {
  view = shown_;
  DeepPixelRectToView(canvasWidth, canvasHeight, centreRow, centreColumn, width, height, view);
  return true;
}

// The next view lies inside the target and has half its steps: the orbit of
// the target's centre at one more bit (and two in hand) serves it, for
// deltas up to the target's half diagonal.
void DeepArithmetic::BeginNext() {
  ReferenceOrbit& next = orbits_[1 - current_];
  const long double span = SmallerSpan(target_) / 2;
  next.Begin(target_.CentreX, target_.CentreY, BitsForStep(std::min(stepX_, stepY_) / 2) + 2,
             OrbitLength(span, highestLimit_.load(std::memory_order_relaxed)),
             HalfDiagonal(target_), span);
  if (runner_) {
    runner_->Start([](void* orbit) { static_cast<ReferenceOrbit*>(orbit)->Finish(); }, &next);
    onRunner_ = &next;
  }
}

void DeepArithmetic::AwaitNext() {
  if (!onRunner_) return;
  runner_->Wait();
  onRunner_ = nullptr;
}

void DeepArithmetic::AbandonNext() {
  if (!onRunner_) return;
  onRunner_->Abandon();
  AwaitNext();
}

void DeepArithmetic::WorkAheadOn(AheadRunner* runner) {
  // An orbit on the old runner's thread is finished there first: it is the
  // one the next cycle takes up.
  AwaitNext();
  runner_ = runner;
}

void DeepArithmetic::WorkAhead() {
  // The next orbit is the runner's until it is done.
  if (onRunner_) return;
  ReferenceOrbit& next = orbits_[1 - current_];
  if (firstServesNext_ || !next.Started() || next.Ready()) return;
  // Spread over three quarters of a cycle's steps, so that it is done well
  // before the cycle ends.
  const int32_t steps = std::max(1, (width_ - 1) / 2 * 3 / 4);
  next.Advance(next.Length() / steps + 1);
}

int32_t DeepArithmetic::CountLine(const PixelGrid& grid, const PixelLine& line, int32_t limit,
                                  bool stopAtLimit, int32_t* counts) const {
  NoteLimit(limit);
  DeepPixels other;
  return CountDeepLine(PixelsFor(grid, other), line, limit, stopAtLimit, counts);
}

void DeepArithmetic::CountPixels(const PixelGrid& grid, const PixelAt* pixels, int32_t n,
                                 int32_t limit, int32_t* counts) const {
  NoteLimit(limit);
  DeepPixels other;
  CountDeepPixels(PixelsFor(grid, other), pixels, n, limit, counts);
}

ComplexPoint DeepArithmetic::PixelPoint(const PixelGrid& grid, int32_t column,
                                        int32_t row) const {
  return {PixelRe(column, grid.StepX, grid.View), PixelIm(row, grid.StepY, grid.View)};
}
