// The passes' counts, shared out over the count pool where the arithmetic
// says they are worth it on this canvas: in parts of a few pixels, since
// neighbouring pixels can differ a hundredfold in cost. The others count on
// the engine's thread alone.
#include <algorithm>

#include "platform/services/workers.h"
#include "zoom/zoom_engine.h"

namespace {

constexpr int32_t kPixelsPerPart = 8;
constexpr int kMostThreads = 8;

// A line of pixels, or a list of them when `pixels` is set.
struct CountJob {
  const PlaneArithmetic* arithmetic;
  const PixelGrid* grid;
  PixelLine line;
  const PixelAt* pixels;
  int32_t n;
  int32_t limit;
  int32_t* counts;
};

void CountPart(void* context, int part) {
  const CountJob& job = *static_cast<const CountJob*>(context);
  const int32_t first = part * kPixelsPerPart;
  const int32_t count = std::min(kPixelsPerPart, job.n - first);
  if (job.pixels) {
    job.arithmetic->CountPixels(*job.grid, job.pixels + first, count, job.limit,
                                job.counts + first);
    return;
  }
  const PixelLine piece{job.line.Column + first * job.line.ColumnStep,
                        job.line.Row + first * job.line.RowStep, job.line.ColumnStep,
                        job.line.RowStep, count};
  job.arithmetic->CountLine(*job.grid, piece, job.limit, false, job.counts + first);
}

int Parts(int32_t count) { return static_cast<int>((count + kPixelsPerPart - 1) / kPixelsPerPart); }

}  // namespace

void ZoomEngine::ShareCounts() {
  if (!pool_ && Arithmetic().SharesCounts(CanvasWidth) && ProcessorCount() > 1) {
    pool_ = std::make_unique<CountPool>(std::min(ProcessorCount(), kMostThreads));
  }
}

int32_t ZoomEngine::CountLine(const PixelGrid& grid, const PixelLine& line, bool stopAtLimit,
                              int32_t* counts) {
  const PlaneArithmetic& arithmetic = Arithmetic();
  if (!pool_ || !arithmetic.SharesCounts(CanvasWidth)) {
    return arithmetic.CountLine(grid, line, MaxIterations, stopAtLimit, counts);
  }
  CountJob job{&arithmetic, &grid, line, nullptr, line.Count, MaxIterations, counts};
  pool_->Run(Parts(line.Count), CountPart, &job);
  if (!stopAtLimit) return line.Count;
  // As far as the first count at the limit, as the arithmetic would stop.
  const int32_t* at = std::find(counts, counts + line.Count, MaxIterations);
  return at == counts + line.Count ? line.Count : static_cast<int32_t>(at - counts) + 1;
}

void ZoomEngine::CountPixels(const PixelGrid& grid, const PixelAt* pixels, int32_t n,
                             int32_t* counts) {
  const PlaneArithmetic& arithmetic = Arithmetic();
  if (!pool_ || !arithmetic.SharesCounts(CanvasWidth)) {
    arithmetic.CountPixels(grid, pixels, n, MaxIterations, counts);
    return;
  }
  CountJob job{&arithmetic, &grid, PixelLine{}, pixels, n, MaxIterations, counts};
  pool_->Run(Parts(n), CountPart, &job);
}
