// The set of arithmetics, made here in the order the zoom goes through
// them, and the hand-over from one to the next.
#include "zoom/arithmetic_set.h"

#include "core/deep_arithmetic.h"
#include "core/deep_view.h"
#include "core/exact_arithmetic.h"

ArithmeticSet::ArithmeticSet() {
  owned_.push_back(std::make_unique<ExactArithmetic>());
  owned_.push_back(std::make_unique<DeepArithmetic>());
  for (const std::unique_ptr<PlaneArithmetic>& arithmetic : owned_) {
    order_.push_back(arithmetic.get());
  }
}

void ArithmeticSet::BackToFirst(const PixelGrid& grid) {
  current_ = 0;
  Current().Restart(grid);
}

void ArithmeticSet::ReplaceFirst(PlaneArithmetic& arithmetic, const PixelGrid& grid) {
  order_[0] = &arithmetic;
  BackToFirst(grid);
}

bool ArithmeticSet::HandOver(const PixelGrid& shown, int16_t width, int16_t height,
                             int16_t spotColumn, int16_t spotRow, int32_t limit,
                             PixelGrid& grid) {
  if (current_ + 1 >= order_.size()) return false;
  // The shown view at full precision, as the next one takes it up.
  const DeepView precise = shown.Precise ? *shown.Precise : DeepFromView(shown.View);
  if (!order_[current_ + 1]->TakeOver(precise, width, height, spotColumn, spotRow, limit, grid)) {
    return false;
  }
  ++current_;
  return true;
}

bool ArithmeticSet::StartAt(const DeepView& view, int32_t width, int32_t height, int32_t limit,
                            PixelGrid& grid) {
  for (size_t k = 1; k < order_.size(); ++k) {
    if (order_[k]->StartAt(view, width, height, limit, grid)) {
      current_ = k;
      return true;
    }
  }
  return false;
}

void ArithmeticSet::WorkAheadOn(AheadRunner* runner) {
  for (const std::unique_ptr<PlaneArithmetic>& arithmetic : owned_) {
    arithmetic->WorkAheadOn(runner);
  }
}

int32_t ArithmeticSet::TuningCeilingAt(const DeepView& view) const {
  return order_.size() > 1 ? order_[1]->TuningCeiling(view) : kTuningLimit;
}
