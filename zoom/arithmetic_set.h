// The arithmetics a zoom counts with, in the order it deepens through them:
// the exact 80-bit one first, and after it each one that takes over where
// the one before can no longer tell the pixels of the next image apart.
// Which ones there are is decided in arithmetic_set.cpp alone; the engine
// knows them only through PlaneArithmetic.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "core/plane_arithmetic.h"

class ArithmeticSet {
 public:
  ArithmeticSet();

  // The one the zoom counts with now.
  PlaneArithmetic& Current() const { return *order_[current_]; }
  // Whether it is the first: no hand-over has happened since the zoom
  // (re)started.
  bool AtFirst() const { return current_ == 0; }
  // Back to the first one (a start-over); it takes up `grid`.
  void BackToFirst(const PixelGrid& grid);
  // Counts with `arithmetic` (the caller keeps it alive) in the first one's
  // place from now on; it takes up `grid`.
  void ReplaceFirst(PlaneArithmetic& arithmetic, const PixelGrid& grid);

  // The hand-over: the next one takes over from the current one at `shown`
  // (its grid, the view of a width x height canvas) halved about the spot;
  // `grid` gets the new target. False when there is no next one, or it
  // cannot.
  bool HandOver(const PixelGrid& shown, int16_t width, int16_t height, int16_t spotColumn,
                int16_t spotRow, int32_t limit, PixelGrid& grid);
  // The first one after the first that starts at a view finer than 80 bits
  // (`view` on a width x height canvas under `limit`) becomes the current
  // one; false when none does.
  bool StartAt(const DeepView& view, int32_t width, int32_t height, int32_t limit,
               PixelGrid& grid);
  // Lends `runner` (null: none) to every arithmetic of the set for its work
  // ahead; it outlives the set.
  void WorkAheadOn(AheadRunner* runner);
  // The tuning's ceiling at `view` of the one after the first, which
  // StartAt chooses while no other takes such views up.
  int32_t TuningCeilingAt(const DeepView& view) const;

 private:
  std::vector<std::unique_ptr<PlaneArithmetic>> owned_;
  std::vector<PlaneArithmetic*> order_;
  size_t current_ = 0;
};
