// The size rule, the sample grid and the counting of a picture's rows.
#include "core/render_picture.h"

#include <algorithm>

#include "core/palette.h"
#include "core/supersample.h"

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
  // Going from 101 x 101 to 201 x 101 gives wide = 200 * 100 and tall = 100 * 100, so X widens by
  // 2 and the step per pixel stays the same. Equal products skip both branches, which keeps the
  // bounds free of rounding.
  if (wide > tall) {
    Widen(result.XLow, result.XHigh, static_cast<long double>(wide) / tall);
  } else if (tall > wide) {
    Widen(result.YLow, result.YHigh, static_cast<long double>(tall) / wide);
  }
  return result;
}

PixelGrid SampleGrid(const PixelGrid& pixels, int32_t n) {
  if (n == 1) return pixels;
  // Sample column n x + i lies SampleOffset(i, n) of a step right of x.
  const long double shift = SampleOffset(0, n);
  PixelGrid samples = pixels;
  // The shift is a fraction of a whole pixel step, so it multiplies the undivided steps. For n = 2
  // it is -0.25: samples 0 and 1 lie a quarter step either side of the pixel's point.
  samples.View.XLow += shift * pixels.StepX;
  samples.View.YLow += shift * pixels.StepY;
  samples.StepX = pixels.StepX / n;
  samples.StepY = pixels.StepY / n;
  return samples;
}

PictureRows::PictureRows(const PictureJob& job)
    : job_(job),
      grid_(GridOfView(ViewForSize(job.View, job.ViewWidth, job.ViewHeight, job.Width, job.Height),
                       job.Width, job.Height)),
      arithmetic_(job.Arithmetic ? job.Arithmetic : &exact_),
      indices_(RowBytes() * static_cast<size_t>(job.Height)),
      ready_(new std::atomic<bool>[static_cast<size_t>(job.Height)]) {
  // Ready must answer false for a row until Work has stored its indices.
  for (int32_t row = 0; row < job.Height; ++row) ready_[static_cast<size_t>(row)] = false;
}

PixelGrid PictureRows::Counted(int32_t n) const {
  return job_.CountedGrid ? *job_.CountedGrid : SampleGrid(grid_, n);
}

// A render's row may be a million pixels of 32767 iterations each: it is
// counted in pieces, with a look at the stop request between them (the
// 80-bit loop keeps no look of its own, which cost its passes 3%). A
// stopped row is left part counted; Work throws it away.
constexpr int32_t kPixelsPerLook = 64;

void PictureRows::CountLine(const PixelGrid& grid, int32_t row, int32_t width,
                            int32_t* counts) const {
  for (int32_t x = 0; x < width; x += kPixelsPerLook) {
    if (x > 0 && CountingStopRequested()) return;
    const int32_t n = std::min(kPixelsPerLook, width - x);
    arithmetic_->CountLine(grid, {x, row, 1, 0, n}, job_.Limit, false, counts + x);
  }
}

void PictureRows::CountRow(int32_t row, int32_t* counts, uint8_t* indices) const {
  CountLine(Counted(1), row, job_.Width, counts);
  for (int32_t x = 0; x < job_.Width; ++x) indices[x] = PaletteIndex(counts[x], job_.Limit);
}

void PictureRows::CountSamples(int32_t row, int32_t n, int32_t* counts) const {
  const PixelGrid samples = Counted(n);
  const int32_t width = n * job_.Width;
  for (int32_t j = 0; j < n; ++j) {
    CountLine(samples, n * row + j, width, counts + static_cast<size_t>(j) * width);
  }
}

void PictureRows::ColourSamples(int32_t row, int32_t* counts, uint8_t* rgb) const {
  const int32_t n = job_.Samples;
  CountSamples(row, n, counts);
  const size_t width = static_cast<size_t>(n) * job_.Width;
  LinearLightMean mean;
  for (int32_t x = 0; x < job_.Width; ++x) {
    for (int32_t j = 0; j < n; ++j) {
      // With n = 2, Width = 100, x = 3 and j = 1 the pixel's samples start at 1 * 200 + 6 = 206.
      const int32_t* samples = counts + j * width + static_cast<size_t>(n) * x;
      for (int32_t i = 0; i < n; ++i) {
        const PaletteColour& c = kDrawPaletteColours[PaletteIndex(samples[i], job_.Limit)];
        mean.Add(c.Red, c.Green, c.Blue);
      }
    }
    // Take also empties the mean, so the next pixel starts from zero.
    mean.Take(rgb + 3 * static_cast<size_t>(x));
  }
}
