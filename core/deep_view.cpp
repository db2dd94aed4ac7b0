/*
 * Makes, moves and rescales views held as a high-precision centre and long double spans. Moves are
 * worked out as long double offsets in units of the old span, then added to the centre, whose
 * precision is raised beforehand. Changes of shape or sampling scale the spans alone, so the
 * centre keeps its value.
 */
#include "core/deep_view.h"

#include <algorithm>
#include <cmath>

namespace {

// The exact midpoint of two long doubles: 66 bits hold their sum.
void Midpoint(BigReal& centre, long double low, long double high) {
  centre = BigReal(low, 192);
  centre.Add(high);
  mpfr_div_2ui(centre.get(), centre.get(), 1, MPFR_RNDN);
}

long double Nearest(const BigReal& centre, long double half) {
  BigReal edge = centre;
  edge.Add(half);
  return edge.ToLongDouble();
}

}  // namespace

DeepView DeepFromView(const ViewRect& view) {
  DeepView deep;
  // The sum of bounds of like size is exact at 192 bits; otherwise it is
  // rounded far below a pixel.
  Midpoint(deep.CentreX, view.XLow, view.XHigh);
  Midpoint(deep.CentreY, view.YLow, view.YHigh);
  deep.SpanX = view.XHigh - view.XLow;
  deep.SpanY = view.YHigh - view.YLow;
  return deep;
}

ViewRect NearestViewRect(const DeepView& view) {
  return {Nearest(view.CentreX, -view.SpanX / 2), Nearest(view.CentreX, view.SpanX / 2),
          Nearest(view.CentreY, -view.SpanY / 2), Nearest(view.CentreY, view.SpanY / 2)};
}

mpfr_prec_t BitsForStep(long double step) {
  const long double magnitude = std::fabs(step);
  // A step of 2^-100 gives 64 + 100 = 164 bits; a step of 0, or of 1 and more, gives the floor of
  // 64.
  const int exponent = magnitude > 0 ? std::ilogb(magnitude) : 0;
  return std::max<mpfr_prec_t>(64, kGuardBits - exponent);
}

void KeepPrecision(DeepView& view, long double step) {
  const mpfr_prec_t bits = BitsForStep(step);
  for (BigReal* centre : {&view.CentreX, &view.CentreY}) {
    // Precision never falls here, and the 64 spare bits let the step halve some 64 times before
    // the centre must grow again.
    if (centre->Bits() < bits) centre->SetBits(bits + 64);
  }
}

void DeepPixelRectToView(int32_t canvasWidth, int32_t canvasHeight, int32_t centreRow,
                         int32_t centreColumn, int32_t width, int32_t height, DeepView& view) {
  // Halved as integers: a width of 5 gives hw = 2 and a span of 4 pixels.
  const int32_t hw = width / 2;
  const int32_t hh = height / 2;
  // The new low edge lies (c - hw) / W spans from the old one, the high edge
  // (c + hw) / W: the centre c / W - 1/2 spans from the old centre.
  const long double moveX = static_cast<long double>(2 * centreColumn - canvasWidth) /
                            (2 * static_cast<long double>(canvasWidth)) * view.SpanX;
  const long double moveY = static_cast<long double>(2 * centreRow - canvasHeight) /
                            (2 * static_cast<long double>(canvasHeight)) * view.SpanY;
  const long double spanX = static_cast<long double>(2 * hw) / canvasWidth * view.SpanX;
  const long double spanY = static_cast<long double>(2 * hh) / canvasHeight * view.SpanY;
  // Must come before the moves are added, or their low bits would be rounded away at the old
  // precision.
  KeepPrecision(view, std::min(spanX, spanY) / 4096);
  view.CentreX.Add(moveX);
  view.CentreY.Add(moveY);
  view.SpanX = spanX;
  view.SpanY = spanY;
}

DeepView DeepViewForSize(const DeepView& view, int32_t fromWidth, int32_t fromHeight,
                         int32_t toWidth, int32_t toHeight) {
  const int64_t wide = int64_t{toWidth - 1} * (fromHeight - 1);
  const int64_t tall = int64_t{toHeight - 1} * (fromWidth - 1);
  DeepView result = view;
  // From 101 x 101 to 201 x 101, wide is 20000 and tall 10000, so SpanX doubles; equal products
  // leave both spans untouched.
  if (wide > tall) result.SpanX *= static_cast<long double>(wide) / tall;
  if (tall > wide) result.SpanY *= static_cast<long double>(tall) / wide;
  return result;
}

DeepView DeepSampleView(const DeepView& view, int32_t width, int32_t height, int32_t n) {
  DeepView samples = view;
  // A width of 100 with n = 2 scales the span by 199 / 198, which makes the sample step exactly
  // half the pixel step.
  samples.SpanX *= static_cast<long double>(int64_t{n} * width - 1) / (int64_t{n} * (width - 1));
  samples.SpanY *= static_cast<long double>(int64_t{n} * height - 1) / (int64_t{n} * (height - 1));
  return samples;
}
