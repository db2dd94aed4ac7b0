// The plane arithmetic past the end of 80 bits: the view as a deep view (a
// centre of any precision, long double spans), every pixel counted as a
// delta from one reference orbit. The orbit a cycle counts against is
// computed during the cycle before, for the centre of that cycle's view,
// which holds every view the next cycle can choose: on a thread of its own
// where one is lent (WorkAheadOn), else a slice per step (WorkAhead). Either
// way it is begun at a cycle's start and taken up at the next one's, the
// same orbit to the last digit: no step waits for a whole orbit. The grids
// it is handed carry only the nearest long doubles of their views; it
// counts by the precise view each points to.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/ahead_runner.h"
#include "core/deep_count.h"
#include "core/plane_arithmetic.h"

class DeepArithmetic : public PlaneArithmetic {
 public:
  DeepArithmetic() = default;
  // Stops an orbit still being computed ahead and waits for it.
  ~DeepArithmetic() override;
  DeepArithmetic(const DeepArithmetic&) = delete;
  DeepArithmetic& operator=(const DeepArithmetic&) = delete;

  // The first deep cycle: `shown` on a width x height canvas halved about
  // the spot as HalveView does, but exactly. `limit` is the one in force.
  bool TakeOver(const DeepView& shown, int16_t width, int16_t height, int16_t spotColumn,
                int16_t spotRow, int32_t limit, PixelGrid& grid) override;
  // `view` on a width x height canvas, to be counted under `limit` (and
  // what the tuning makes of it). The grids counted after it lie within
  // `view`: its orbit's deltas are made valid that far.
  bool StartAt(const DeepView& view, int32_t width, int32_t height, int32_t limit,
               PixelGrid& grid) override;

  // The pixels of `grid` at its Precise view (its bounds' exact view when
  // it has none), against the current orbit.
  int32_t CountLine(const PixelGrid& grid, const PixelLine& line, int32_t limit,
                    bool stopAtLimit, int32_t* counts) const override;
  void CountPixels(const PixelGrid& grid, const PixelAt* pixels, int32_t n, int32_t limit,
                   int32_t* counts) const override;
  ComplexPoint PixelPoint(const PixelGrid& grid, int32_t column, int32_t row) const override;
  // Takes up an 80-bit view as it is.
  void Restart(const PixelGrid& grid) override;
  void HalveView(PixelGrid& grid, int16_t width, int16_t height, int16_t spotColumn,
                 int16_t spotRow) override;
  // True once the spans are below what long double deltas can step.
  bool TooFine(const PixelGrid& grid) const override;
  void WorkAhead() override;
  // From the next orbit begun on, each is computed on `runner`'s thread
  // (null: a slice per step again). The runner outlives this arithmetic.
  void WorkAheadOn(AheadRunner* runner) override;

  int32_t TuningCeiling() const override { return Ceiling(SmallerSpan(target_)); }
  int32_t TuningCeiling(const DeepView& view) const override {
    return Ceiling(SmallerSpan(view));
  }
  // Rows lie so close that equal counts can go on for millions of them: a
  // canvas height of samples.
  int32_t TuningWalkRows(int32_t canvasHeight) const override { return canvasHeight; }
  // Neighbouring pixels can differ a hundredfold in cost, and a column
  // costs many times an 80-bit one.
  bool SharesCounts(int32_t /*canvasWidth*/) const override { return true; }
  // A deep zoom goes on for thousands of cycles; random spots lead it into
  // smooth areas far from the set (find_spot.cpp).
  bool SpotFollowsPeak() const override { return true; }
  bool ShownRectView(int32_t canvasWidth, int32_t canvasHeight, int32_t centreRow,
                     int32_t centreColumn, int32_t width, int32_t height,
                     DeepView& view) const override;

  // The highest limit the tuning may set at a view of this span: 1000 at the
  // end of 80 bits, growing with every halving, so that the counts near the
  // set do not all reach it and the picture never turns uniform.
  static int32_t Ceiling(long double span);
  // The length of an orbit for views of this span whose limit has reached
  // `limit` so far: the limit and a margin above it for the tuning, within
  // the ceiling.
  // Counts past an orbit's end rebase and go on, so this bounds memory and
  // work, never the counts.
  static int32_t OrbitLength(long double span, int32_t limit);

  const DeepView& Target() const { return target_; }  // the image being computed
  const DeepView& Shown() const { return shown_; }    // the one before it

 private:
  static long double SmallerSpan(const DeepView& view);
  void UseTarget(ReferenceOrbit& orbit, PixelGrid& grid);
  void BeginNext();
  // The orbit computed ahead, once it is done; one running on the runner's
  // thread is first abandoned (it will be begun again).
  void AwaitNext();
  void AbandonNext();
  // The counts' frame for `grid`: the target's own, made once a cycle, or
  // one made now for another grid.
  const DeepPixels& PixelsFor(const PixelGrid& grid, DeepPixels& other) const;

  // The highest limit counted under so far, for the next orbit's length.
  // Counting may run on several threads; each only raises it.
  mutable std::atomic<int32_t> highestLimit_{0};
  void NoteLimit(int32_t limit) const;
  int32_t width_ = 0;
  int32_t height_ = 0;
  DeepView target_;
  DeepView shown_;
  long double stepX_ = 0;
  long double stepY_ = 0;
  ReferenceOrbit orbits_[2];
  int current_ = 0;
  // The orbit the target is counted against.
  const ReferenceOrbit* counted_ = nullptr;
  // A first view's orbit serves the next view as well: no orbit is begun
  // until then.
  bool firstServesNext_ = false;
  AheadRunner* runner_ = nullptr;
  // The next orbit while it is on the runner's thread.
  ReferenceOrbit* onRunner_ = nullptr;
  DeepPixels pixels_;
};
