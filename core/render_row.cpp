// Rows counted two points at a time with the core's paired count, whose
// counts are bit for bit the single ones.
#include "core/render_row.h"

void RenderRowIndices(const ViewRect& view, long double stepX, long double stepY, int32_t row,
                      int32_t width, int16_t limit, uint8_t* indices) {
  const long double im = PixelIm(row, stepY, view);
  int32_t x = 0;
  for (; x + 1 < width; x += 2) {
    const CountPair counts = EscapeCountPairWithLimit({PixelRe(x, stepX, view), im},
                                                      {PixelRe(x + 1, stepX, view), im}, limit);
    indices[x] = RenderIndex(counts.First, limit);
    indices[x + 1] = RenderIndex(counts.Second, limit);
  }
  if (x < width) {
    indices[x] = RenderIndex(EscapeCountWithLimit({PixelRe(x, stepX, view), im}, limit), limit);
  }
}

namespace {

// [low, high] widened about its centre by `factor` (> 1).
void Widen(long double& low, long double& high, long double factor) {
  const long double centre = low / 2 + high / 2;
  const long double half = (high / 2 - low / 2) * factor;
  low = centre - half;
  high = centre + half;
}

}  // namespace

ViewRect ViewForSize(const ViewRect& view, int32_t fromWidth, int32_t fromHeight,
                     int32_t toWidth, int32_t toHeight) {
  // Products of sides below 2^26 and 2^31: exact in 64-bit integers and in
  // the 64-bit mantissa of long double alike.
  const int64_t wide = int64_t{toWidth - 1} * (fromHeight - 1);
  const int64_t tall = int64_t{toHeight - 1} * (fromWidth - 1);
  ViewRect result = view;
  if (wide > tall) {
    Widen(result.XLow, result.XHigh, static_cast<long double>(wide) / tall);
  } else if (tall > wide) {
    Widen(result.YLow, result.YHigh, static_cast<long double>(tall) / wide);
  }
  return result;
}
