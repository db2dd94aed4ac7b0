// The engine with every point counted on its own, not two to a loop: what
// the passes cost without the paired count, for the benchmarks' ratios.
#pragma once

#include "core/exact_arithmetic.h"
#include "zoom/zoom_engine.h"

class SingleCounts final : public ExactArithmetic {
 public:
  int32_t CountLine(const PixelGrid& grid, const PixelLine& line, int32_t limit, bool stopAtLimit,
                    int32_t* counts) const override {
    for (int32_t k = 0; k < line.Count; ++k) {
      counts[k] = EscapeCountWithLimit(
          PixelPoint(grid, line.Column + k * line.ColumnStep, line.Row + k * line.RowStep),
          static_cast<int16_t>(limit));
      if (stopAtLimit && counts[k] == limit) return k + 1;
    }
    return line.Count;
  }
  void CountPixels(const PixelGrid& grid, const PixelAt* pixels, int32_t n, int32_t limit,
                   int32_t* counts) const override {
    for (int32_t k = 0; k < n; ++k) {
      counts[k] = EscapeCountWithLimit(PixelPoint(grid, pixels[k].Column, pixels[k].Row),
                                       static_cast<int16_t>(limit));
    }
  }
};

class OneByOne : public ZoomEngine {
 public:
  explicit OneByOne(const EngineSetup& setup) : ZoomEngine(setup) { UseArithmetic(single_); }

 private:
  SingleCounts single_;
};
