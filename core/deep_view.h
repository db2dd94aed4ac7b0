// A view deeper than 80 bits can place: its centre at any precision, its
// spans (high minus low) as long doubles, Y on the view's axis (growing with
// the row, the negated imaginary part) like ViewRect's. Halving it about a
// pixel rectangle follows the 80-bit rule's scales; pixels are counted as
// deltas from a reference point near it.
#pragma once

#include <cstdint>

#include "core/deep_real.h"
#include "core/escape_time.h"

// Below this span they no longer fit a long double's. Spans, steps and the
// pixels' offsets from the reference are long doubles, whose normal range
// ends at 2^-16382 (3.4e-4932). At 1e-4890 the step of a canvas up to 3840
// pixels wide (2.6e-4894) lies some 37 decimal orders above that end, so a
// step, its samples' fractions and the thousandth of a step a saved centre
// keeps still carry a full 64-bit mantissa, and the linear start's
// derivatives (bounded at 2^16000) still grow such a delta to 2^-500. It is
// a margin, not a measured edge: below about 1e-4925 steps turn subnormal.
inline constexpr long double kSmallestDeepSpan = 1e-4890L;
// Bits beyond -log2(step) that the reference orbit and the centre carry.
inline constexpr int kGuardBits = 64;

struct DeepView {
  BigReal CentreX{64};
  BigReal CentreY{64};
  long double SpanX = 0;
  long double SpanY = 0;
};

// The view of `view` exactly: the centre at the bounds' precision.
DeepView DeepFromView(const ViewRect& view);
// The nearest long doubles of the four bounds.
ViewRect NearestViewRect(const DeepView& view);
// The precision a view with this pixel step needs.
mpfr_prec_t BitsForStep(long double step);
// The centre's precision made enough for `step`.
void KeepPrecision(DeepView& view, long double step);

// PixelRectToViewOn's rectangle of a canvas that shows `source`: the centre
// moves to the rectangle's, the spans scale by size / canvas size.
void DeepPixelRectToView(int32_t canvasWidth, int32_t canvasHeight, int32_t centreRow,
                         int32_t centreColumn, int32_t width, int32_t height, DeepView& view);

// Where the pixels of a view lie from a reference point (x, y on the view's
// axis): pixel (c, r) is deltaC = (c StepX + OffX) - (r StepY + OffY) i.
template <typename T>
struct DeltaFrame {
  T OffX;
  T OffY;
  T StepX;
  T StepY;
  T Re(int32_t column) const { return static_cast<T>(column) * StepX + OffX; }
  T Im(int32_t row) const { return -(static_cast<T>(row) * StepY + OffY); }
};

template <typename T>
DeltaFrame<T> FrameFor(const DeepView& view, long double stepX, long double stepY,
                       const BigReal& refX, const BigReal& refY) {
  const long double offX = Difference(view.CentreX, refX) - view.SpanX / 2;
  const long double offY = Difference(view.CentreY, refY) - view.SpanY / 2;
  return {static_cast<T>(offX), static_cast<T>(offY), static_cast<T>(stepX),
          static_cast<T>(stepY)};
}

// The view of the n x n samples per pixel (SampleGrid's) of a width x
// height picture of `view`, as a picture of n width x n height: the same
// centre, each span (n size - 1) / (n (size - 1)) of the pixels'.
DeepView DeepSampleView(const DeepView& view, int32_t width, int32_t height, int32_t n);

// ViewForSize's rule for a deep view: another shape widens one span about
// the centre, so that pixels keep their proportions.
DeepView DeepViewForSize(const DeepView& view, int32_t fromWidth, int32_t fromHeight,
                         int32_t toWidth, int32_t toHeight);
