// A deep render's samples lie where the exact render's do: on a view both
// can count, the deep arithmetic started on DeepSampleView counts the
// samples the exact one counts on SampleGrid, and any other grid it is
// handed is counted where that grid lies.
#include <gtest/gtest.h>

#include <vector>

#include "core/deep_arithmetic.h"
#include "core/exact_arithmetic.h"
#include "core/render_picture.h"

namespace {

TEST(DeepSamples, AreTheExactRendersSamples) {
  // 1e-12 about i, a point of the set's edge: counts change from sample to
  // sample, so a grid off by one sample would show.
  const ViewRect view{-0.5e-12L, 0.5e-12L, -1 - 0.375e-12L, -1 + 0.375e-12L};
  constexpr int32_t kWidth = 40, kHeight = 30, kLimit = 3000;
  for (const int32_t n : {1, 3}) {
    PictureJob job{view, kWidth, kHeight, kWidth, kHeight, kLimit};
    job.Samples = n;
    const PictureRows exact(job);
    DeepArithmetic deep;
    PixelGrid grid;
    deep.StartAt(DeepSampleView(DeepFromView(view), kWidth, kHeight, n), n * kWidth,
                 n * kHeight, kLimit, grid);
    job.Arithmetic = &deep;
    job.CountedGrid = grid;
    const PictureRows deepRows(job);
    std::vector<int32_t> a(static_cast<size_t>(n * n * kWidth)), b(a.size());
    // How many would agree with a grid one sample to the left.
    int same = 0, all = 0, shifted = 0;
    for (int32_t row = 0; row < kHeight; row += 7) {
      exact.CountSamples(row, n, a.data());
      deepRows.CountSamples(row, n, b.data());
      for (size_t k = 0; k < a.size(); ++k) {
        ++all;
        if (a[k] == b[k]) ++same;
        if (k > 0 && a[k - 1] == b[k]) ++shifted;
      }
    }
    EXPECT_GE(same, all * 99 / 100) << n << " samples a side";
    EXPECT_LT(shifted, all * 95 / 100) << "the view is too smooth to show a shifted grid";
  }
}

TEST(DeepSamples, TheDeepArithmeticCountsTheGridItIsGiven) {
  // Started for the samples of a 3 x 3 supersampled picture, it is handed
  // the grid of the pixels themselves and counts those, not its own.
  const ViewRect view{-0.5e-12L, 0.5e-12L, -1 - 0.375e-12L, -1 + 0.375e-12L};
  constexpr int32_t kWidth = 40, kHeight = 30, kLimit = 3000;
  DeepArithmetic deep;
  PixelGrid own;
  deep.StartAt(DeepSampleView(DeepFromView(view), kWidth, kHeight, 3), 3 * kWidth, 3 * kHeight,
               kLimit, own);
  const DeepView precise = DeepFromView(view);
  PixelGrid pixels = GridOfView(view, kWidth, kHeight);
  const PixelGrid exactGrid = pixels;
  pixels.Precise = &precise;
  const ExactArithmetic exact;
  std::vector<int32_t> a(kWidth), b(kWidth), c(kWidth);
  int same = 0, sameAsOwn = 0, all = 0;
  for (int32_t row = 0; row < kHeight; row += 3) {
    const PixelLine line{0, row, 1, 0, kWidth};
    exact.CountLine(exactGrid, line, kLimit, false, a.data());
    deep.CountLine(pixels, line, kLimit, false, b.data());
    deep.CountLine(own, line, kLimit, false, c.data());
    for (int32_t x = 0; x < kWidth; ++x) {
      ++all;
      if (a[x] == b[x]) ++same;
      if (a[x] == c[x]) ++sameAsOwn;
    }
  }
  EXPECT_GE(same, all * 99 / 100);
  EXPECT_LT(sameAsOwn, all * 9 / 10) << "its own grid would pass for the pixels'";
}

}  // namespace
