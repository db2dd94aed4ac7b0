// The plane arithmetic in 80-bit long double, in exactly the order of
// operations the saved parameter files were produced with: the pixel rule
// of core/escape_time.h, points counted two at a time in the paired loop.
// It keeps no state; one object serves any number of grids and threads. A
// class that counts otherwise (one point at a time, scripted) may derive
// from it and keep its view operations; one whose counts must come in
// order answers false to SharesCounts.
#pragma once

#include "core/plane_arithmetic.h"

class ExactArithmetic : public PlaneArithmetic {
 public:
  int32_t CountLine(const PixelGrid& grid, const PixelLine& line, int32_t limit,
                    bool stopAtLimit, int32_t* counts) const override;
  void CountPixels(const PixelGrid& grid, const PixelAt* pixels, int32_t n, int32_t limit,
                   int32_t* counts) const override;
  ComplexPoint PixelPoint(const PixelGrid& grid, int32_t column, int32_t row) const override;
  void Restart(const PixelGrid&) override {}
  void HalveView(PixelGrid& grid, int16_t width, int16_t height, int16_t spotColumn,
                 int16_t spotRow) override;
  bool TooFine(const PixelGrid& grid) const override;
  // A refresh of a canvas up to this wide runs one step, whose passes one
  // thread counts in time; a wider one runs several steps a refresh, each
  // with a column of a whole screen's height.
  static constexpr int32_t kWidestOneThreadCanvas = 1249;
  bool SharesCounts(int32_t canvasWidth) const override {
    return canvasWidth > kWidestOneThreadCanvas;
  }
  bool CountsFromGridAlone() const override { return true; }
};

// Pixel steps of fewer units in the last place than this no longer give
// distinct pixels: the image would turn into a few flat blocks.
constexpr long double kSmallestStepInUnits = 4;
