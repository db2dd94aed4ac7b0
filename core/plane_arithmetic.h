// The arithmetic a zoom or a picture counts with, behind one small
// interface: the counts of pixels of a grid laid over the plane, a pixel's
// point, the halving of the view about a spot, the test for a view too
// fine to count, and the answers the zoom engine asks for once a cycle or a
// column (how high the tuning may go, whether counts are worth sharing out,
// where the spot search starts, what a saved view holds). The exact 80-bit
// arithmetic (core/exact_arithmetic.h) is one implementation; another may
// keep more precision than the grid's long doubles hold (a DeepView,
// core/deep_view.h) and take over where 80 bits end.
//
// Counting is const and may run on several threads at once. Its calls take
// whole lines or lists of pixels, so that no call is made per pixel.
#pragma once

#include <cstdint>

#include "core/escape_time.h"

class AheadRunner;
struct DeepView;

// The range the iteration tuning keeps the limit in while 80 bits hold the
// view; an arithmetic past them may let it rise higher (TuningCeiling).
inline constexpr int16_t kLowestLimit = 50;
inline constexpr int16_t kTuningLimit = 1000;

// The plane under a canvas: its view and the plane units per column and per
// row. Pixel (column, row) lies at PixelRe(column, StepX, View),
// PixelIm(row, StepY, View).
struct PixelGrid {
  ViewRect View;
  long double StepX;
  long double StepY;
  // Where View's bounds are only the nearest long doubles of a finer view:
  // that view (pixel 0, 0 on its low corner), kept alive by whoever made
  // the grid. An arithmetic that keeps more precision counts by it.
  const DeepView* Precise = nullptr;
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
  // A thread to do that work on instead, from the next piece on (null:
  // back to the slices); the runner outlives the arithmetic. Nothing the
  // arithmetic counts differs either way.
  virtual void WorkAheadOn(AheadRunner* /*runner*/) {}

  // ---- the hand-over: an arithmetic that goes on where the one before it
  // can no longer tell pixels apart ----
  // Takes over from the arithmetic before it: `shown` (at full precision)
  // is the view of a width x height canvas, halved about the spot as
  // HalveView does; `grid` gets the new target. False: it cannot.
  virtual bool TakeOver(const DeepView& /*shown*/, int16_t /*width*/, int16_t /*height*/,
                        int16_t /*spotColumn*/, int16_t /*spotRow*/, int32_t /*limit*/,
                        PixelGrid& /*grid*/) {
    return false;
  }
  // Starts at `view` on a width x height canvas, counted under `limit`;
  // `grid` gets its target. False: it keeps no view finer than its grid's.
  virtual bool StartAt(const DeepView& /*view*/, int32_t /*width*/, int32_t /*height*/,
                       int32_t /*limit*/, PixelGrid& /*grid*/) {
    return false;
  }

  // ---- what the engine asks ----
  // The highest limit the tuning may set at the current target, and at a
  // view it is to start at.
  virtual int32_t TuningCeiling() const { return kTuningLimit; }
  virtual int32_t TuningCeiling(const DeepView& /*view*/) const { return kTuningLimit; }
  // The most rows the tuning walk goes down a column of a canvas this high:
  // none but its own rule bounds it unless rows lie so close that equal
  // counts can go on for millions of them.
  virtual int32_t TuningWalkRows(int32_t /*canvasHeight*/) const { return INT32_MAX; }
  // Whether the counts of the passes over a canvas this wide are worth
  // sharing out over threads. Sharing only splits the work: the counts are
  // the same either way.
  virtual bool SharesCounts(int32_t /*canvasWidth*/) const { return false; }
  // Whether a count reads nothing but the grid and pixels it is handed (no
  // state of the arithmetic's, no view kept elsewhere), so that a thread
  // may still finish one after the engine has moved on. Then a shared-out
  // pass never waits for a helper that lost its core: the part it took is
  // counted again on the engine's thread (zoom/count_pool.h).
  virtual bool CountsFromGridAlone() const { return false; }
  // Whether the spot search starts from the highest count the column
  // passes noted (CountPeak) rather than from chance.
  virtual bool SpotFollowsPeak() const { return false; }
  // The view at full precision of the width x height pixels about
  // (centreColumn, centreRow) of the shown image (the one before the
  // target) on a canvasWidth x canvasHeight canvas, for a saved view. False
  // when the long double bounds of PixelRectToView hold it.
  virtual bool ShownRectView(int32_t /*canvasWidth*/, int32_t /*canvasHeight*/,
                             int32_t /*centreRow*/, int32_t /*centreColumn*/, int32_t /*width*/,
                             int32_t /*height*/, DeepView& /*view*/) const {
    return false;
  }
};
