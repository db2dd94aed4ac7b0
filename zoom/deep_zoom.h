// The zoom past the end of 80 bits: the views of the cycle as deep views,
// the iteration limit in 32 bits under a ceiling that grows with the depth,
// and the reference orbits. The orbit a cycle counts against is computed a
// slice per step during the cycle before, for the centre of that cycle's
// view, which holds every view the next cycle can choose: no step waits
// for a whole orbit.
#pragma once

#include <cstdint>

#include "core/deep_count.h"

class DeepZoom {
 public:
  bool Active() const { return active_; }
  // The first deep cycle: `shown` is the 80-bit view on the current canvas,
  // halved about the spot as the 80-bit rule would, but exactly.
  void Enter(const ViewRect& shown, int32_t spotX, int32_t spotY, int32_t side, int32_t limit);
  // A first view that is deep already (a saved deep view to start from).
  void EnterAt(const DeepView& view, int32_t side, int32_t limit);
  void Leave() { active_ = false; }
  // A later cycle: the target becomes the shown view and is halved about
  // the spot. False once the spans are below what long doubles can step:
  // the zoom starts over.
  bool Halve(int32_t spotX, int32_t spotY);
  // A slice of the next cycle's orbit; one call per zoom step.
  void Slice();

  int32_t Count(int32_t column, int32_t row) const { return pixels_.Count(column, row, Limit); }
  uint8_t Index(int32_t count) const { return DeepColorIndex(count, Limit); }
  // Raises the limit from a walk down the column below (column, row),
  // whose count reached it, up to the ceiling; clears autoTune.
  void Tune(int32_t column, int32_t row, int32_t count, uint8_t& autoTune);
  // The highest limit the tuning may set at a view of this span: 1000 at the
  // end of 80 bits, growing with every halving so that the counts of a deep
  // view never all reach it.
  static int32_t Ceiling(long double span);

  DeepView Target;     // the image being computed
  DeepView Shown;      // the image on the current canvas
  long double StepX = 0;
  long double StepY = 0;
  int32_t Limit = 0;

 private:
  void UseTarget(ReferenceOrbit& orbit);
  void BeginNext();

  bool active_ = false;
  int32_t side_ = 0;
  ReferenceOrbit orbits_[2];
  int current_ = 0;
  DeepPixels pixels_;
};
