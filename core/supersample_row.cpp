// The samples of a pixel are counted two at a time with the core's paired
// count, in the order they are averaged.
#include "core/supersample_row.h"

#include <cstddef>

#include "core/palette.h"
#include "core/render_row.h"
#include "core/supersample.h"

namespace {

void AddSample(LinearLightMean& mean, int16_t count, int16_t limit) {
  const PaletteColour& c = kDrawPaletteColours[RenderIndex(count, limit)];
  mean.Add(c.Red, c.Green, c.Blue);
}

}  // namespace

void RenderRowSupersampled(const ViewRect& view, long double stepX, long double stepY,
                           int32_t row, int32_t width, int16_t limit, int n, uint8_t* rgb) {
  // The arrays hold at most 8 offsets and 64 points, so an n above kMostSamplesPerSide would write
  // past them.
  constexpr int kMost = kMostSamplesPerSide * kMostSamplesPerSide;
  long double offsets[kMostSamplesPerSide];
  for (int i = 0; i < n; ++i) offsets[i] = SampleOffset(i, n);
  long double ims[kMostSamplesPerSide];
  for (int j = 0; j < n; ++j) {
    // The imaginary parts depend on the row alone, so they are worked out once and serve each
    // pixel of it.
    ims[j] = -((static_cast<long double>(row) + offsets[j]) * stepY + view.YLow);
  }
  const int samples = n * n;
  ComplexPoint points[kMost];
  LinearLightMean mean;
  for (int32_t x = 0; x < width; ++x) {
    for (int j = 0, k = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i, ++k) {
        points[k] = {(static_cast<long double>(x) + offsets[i]) * stepX + view.XLow, ims[j]};
      }
    }
    int k = 0;
    // Pairs may straddle two sample rows: with n = 3, points 2 and 3 are counted together. First
    // is added before Second because the rounding of the sums depends on their order.
    for (; k + 1 < samples; k += 2) {
      const CountPair counts = EscapeCountPairWithLimit(points[k], points[k + 1], limit);
      AddSample(mean, counts.First, limit);
      AddSample(mean, counts.Second, limit);
    }
    // An odd n leaves one point over, the ninth when n = 3.
    if (k < samples) AddSample(mean, EscapeCountWithLimit(points[k], limit), limit);
    mean.Take(rgb + 3 * static_cast<size_t>(x));
  }
}
