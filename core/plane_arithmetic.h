// The arithmetic a zoom or a picture counts with, behind one small
// interface: the counts of pixels of a grid laid over the plane, a pixel's
// point, the halving of the view about a spot, and the test for a view too
// fine to count. The exact 80-bit arithmetic (core/exact_arithmetic.h) is
// one implementation; another may keep more precision than the grid's long
// doubles hold and use them only for the span.
//
// Counting is const and may run on several threads at once. Its calls take
// whole lines or lists of pixels, so that no call is made per pixel.
#pragma once

#include <cstdint>

#include "core/escape_time.h"

// The plane under a canvas: its view and the plane units per column and per
// row. Pixel (column, row) lies at PixelRe(column, StepX, View),
// PixelIm(row, StepY, View).
struct PixelGrid {
  ViewRect View;
  long double StepX;
  long double StepY;
};

// The grid of a width x height canvas showing `view` edge to edge: the
// first and last columns and rows on the view's bounds.
PixelGrid GridOfView(const ViewRect& view, int32_t width, int32_t height);

// Pixels Column + k * ColumnStep, Row + k * RowStep for k = 0 ... Count - 1.
struct PixelLine {
  int32_t Column;
  int32_t Row;
  int32_t ColumnStep;
  int32_t RowStep;
  int32_t Count;
};

struct PixelAt {
  int32_t Column;
  int32_t Row;
};

class PlaneArithmetic {
 public:
  virtual ~PlaneArithmetic() = default;

  // The escape-time counts under `limit` (2 or more) of the pixels of
  // `line`, in order, into counts[0 ...]. With stopAtLimit the first count
  // equal to the limit is the last one made. Returns how many were made.
  virtual int32_t CountLine(const PixelGrid& grid, const PixelLine& line, int32_t limit,
                            bool stopAtLimit, int32_t* counts) const = 0;
  // The counts of pixels[0 ... n-1] under `limit` into counts[0 ... n-1],
  // in pairs where that is faster.
  virtual void CountPixels(const PixelGrid& grid, const PixelAt* pixels, int32_t n,
                           int32_t limit, int32_t* counts) const = 0;
  // The point of pixel (column, row), as near as a long double pair holds it.
  virtual ComplexPoint PixelPoint(const PixelGrid& grid, int32_t column, int32_t row) const = 0;

  // The view made the grid's from outside (a first view, a start-over): an
  // arithmetic with a state of its own takes it up from here.
  virtual void Restart(const PixelGrid& grid) = 0;
  // The view of the width / 2 x height / 2 pixels about (spotColumn,
  // spotRow) of a width x height canvas showing `grid`, and its steps for a
  // canvas of that size, into `grid`. On a canvas that is not square the
  // rows' step is the columns', so that pixels stay square.
  virtual void HalveView(PixelGrid& grid, int16_t width, int16_t height, int16_t spotColumn,
                         int16_t spotRow) = 0;
  // True when the grid's pixels can no longer be told apart.
  virtual bool TooFine(const PixelGrid& grid) const = 0;
  // A slice of work for the views to come, once per zoom step; nothing for
  // an arithmetic without state.
  virtual void WorkAhead() {}
};
