// The passes' counts, shared out over the count pool while the deep
// arithmetic counts: in parts of a few pixels, since neighbouring pixels
// can differ a hundredfold in cost. The exact arithmetic counts on the
// engine's thread alone, as it always has.
#include <algorithm>

#include "platform/services/workers.h"
#include "zoom/zoom_engine.h"

namespace {

constexpr int32_t kPixelsPerPart = 8;
constexpr int kMostThreads = 8;

struct LineJob {
  const PlaneArithmetic* arithmetic;
  const PixelGrid* grid;
  PixelLine line;
  int32_t limit;
  int32_t* counts;
};

void CountLinePart(void* context, int part) {
  const LineJob& job = *static_cast<const LineJob*>(context);
  const int32_t first = part * kPixelsPerPart;
  const PixelLine piece{job.line.Column + first * job.line.ColumnStep,
                        job.line.Row + first * job.line.RowStep, job.line.ColumnStep,
                        job.line.RowStep, std::min(kPixelsPerPart, job.line.Count - first)};
  job.arithmetic->CountLine(*job.grid, piece, job.limit, false, job.counts + first);
}

struct PixelsJob {
  const PlaneArithmetic* arithmetic;
  const PixelGrid* grid;
  const PixelAt* pixels;
  int32_t n;
  int32_t limit;
  int32_t* counts;
};

void CountPixelsPart(void* context, int part) {
  const PixelsJob& job = *static_cast<const PixelsJob*>(context);
  const int32_t first = part * kPixelsPerPart;
  job.arithmetic->CountPixels(*job.grid, job.pixels + first,
                              std::min(kPixelsPerPart, job.n - first), job.limit,
                              job.counts + first);
}

int Parts(int32_t count) { return static_cast<int>((count + kPixelsPerPart - 1) / kPixelsPerPart); }

}  // namespace

void ZoomEngine::ShareCounts() {
  if (!pool_ && ProcessorCount() > 1) {
    pool_ = std::make_unique<CountPool>(std::min(ProcessorCount(), kMostThreads));
  }
}

int32_t ZoomEngine::CountLine(const PixelGrid& grid, const PixelLine& line, bool stopAtLimit,
                              int32_t* counts) {
  if (!pool_ || arithmetic_ != &deep_) {
    return arithmetic_->CountLine(grid, line, MaxIterations, stopAtLimit, counts);
  }
  LineJob job{arithmetic_, &grid, line, MaxIterations, counts};
  pool_->Run(Parts(line.Count), CountLinePart, &job);
  if (!stopAtLimit) return line.Count;
  // As far as the first count at the limit, as the arithmetic would stop.
  const int32_t* at = std::find(counts, counts + line.Count, MaxIterations);
  return at == counts + line.Count ? line.Count : static_cast<int32_t>(at - counts) + 1;
}

void ZoomEngine::CountPixels(const PixelGrid& grid, const PixelAt* pixels, int32_t n,
                             int32_t* counts) {
  if (!pool_ || arithmetic_ != &deep_) {
    arithmetic_->CountPixels(grid, pixels, n, MaxIterations, counts);
    return;
  }
  PixelsJob job{arithmetic_, &grid, pixels, n, MaxIterations, counts};
  pool_->Run(Parts(n), CountPixelsPart, &job);
}
