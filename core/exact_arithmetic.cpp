// The 80-bit arithmetic. Limits above 32767 do not fit its 16-bit loop and
// are held at 32767.
#include "core/exact_arithmetic.h"

#include <cmath>

namespace {

int16_t LoopLimit(int32_t limit) { return static_cast<int16_t>(limit > 32767 ? 32767 : limit); }

ComplexPoint PointOf(const PixelGrid& grid, int32_t column, int32_t row) {
  return {PixelRe(column, grid.StepX, grid.View), PixelIm(row, grid.StepY, grid.View)};
}

// The paired loop compiled on its own: inlined into a caller with its own
// long doubles live around it, clang spills the loop's x87 registers to
// memory and runs it slower than one point at a time.
[[gnu::noinline]] CountPair PairedCount(ComplexPoint a, ComplexPoint b, int16_t limit) {
  return EscapeCountPairWithLimit(a, b, limit);
}

long double UnitInLastPlace(long double m) { return std::nextafter(m, HUGE_VALL) - m; }

bool StepTooFine(long double step, long double low, long double high) {
  const long double m = std::fmax(std::fabs(low), std::fabs(high));
  return step < kSmallestStepInUnits * UnitInLastPlace(m);
}

}  // namespace

PixelGrid GridOfView(const ViewRect& view, int32_t width, int32_t height) {
  return {view, (view.XHigh - view.XLow) / (width - 1), (view.YHigh - view.YLow) / (height - 1)};
}

int32_t ExactArithmetic::CountLine(const PixelGrid& grid, const PixelLine& line, int32_t limit,
                                   bool stopAtLimit, int32_t* counts) const {
  const int16_t max = LoopLimit(limit);
  int32_t k = 0;
  for (; k + 1 < line.Count; k += 2) {
    const ComplexPoint a =
        PointOf(grid, line.Column + k * line.ColumnStep, line.Row + k * line.RowStep);
    const ComplexPoint b = PointOf(grid, line.Column + (k + 1) * line.ColumnStep,
                                   line.Row + (k + 1) * line.RowStep);
    const CountPair pair = PairedCount(a, b, max);
    counts[k] = pair.First;
    if (stopAtLimit && pair.First == max) return k + 1;
    counts[k + 1] = pair.Second;
    if (stopAtLimit && pair.Second == max) return k + 2;
  }
  if (k < line.Count) {
    counts[k] = EscapeCountWithLimit(
        PointOf(grid, line.Column + k * line.ColumnStep, line.Row + k * line.RowStep), max);
    ++k;
  }
  return k;
}

void ExactArithmetic::CountPixels(const PixelGrid& grid, const PixelAt* pixels, int32_t n,
                                  int32_t limit, int32_t* counts) const {
  const int16_t max = LoopLimit(limit);
  int32_t k = 0;
  for (; k + 1 < n; k += 2) {
    const CountPair pair = PairedCount(PointOf(grid, pixels[k].Column, pixels[k].Row),
                                      PointOf(grid, pixels[k + 1].Column, pixels[k + 1].Row), max);
    counts[k] = pair.First;
    counts[k + 1] = pair.Second;
  }
  if (k < n) counts[k] = EscapeCountWithLimit(PointOf(grid, pixels[k].Column, pixels[k].Row), max);
}

ComplexPoint ExactArithmetic::PixelPoint(const PixelGrid& grid, int32_t column,
                                         int32_t row) const {
  return PointOf(grid, column, row);
}

void ExactArithmetic::HalveView(PixelGrid& grid, int16_t width, int16_t height,
                                int16_t spotColumn, int16_t spotRow) {
  PixelRectToViewOn(width, height, spotRow, spotColumn, static_cast<int16_t>(width / 2),
                    static_cast<int16_t>(height / 2), grid.View, grid.View);
  if (width != height) {
    // The two halves differ by a pixel's rounding, which would add up cycle
    // after cycle: the rows take the columns' step, about the same centre.
    const long double step = (grid.View.XHigh - grid.View.XLow) / (width - 1);
    const long double centre = grid.View.YLow / 2 + grid.View.YHigh / 2;
    const long double half = step * (height - 1) / 2;
    grid.View.YLow = centre - half;
    grid.View.YHigh = centre + half;
  }
  grid = GridOfView(grid.View, width, height);
}

bool ExactArithmetic::TooFine(const PixelGrid& grid) const {
  return StepTooFine(grid.StepX, grid.View.XLow, grid.View.XHigh) ||
         StepTooFine(grid.StepY, grid.View.YLow, grid.View.YHigh);
}
