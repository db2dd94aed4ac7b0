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

}  // namespace

void ZoomEngine::ShareCounts() {
  if (!pool_ && Arithmetic().SharesCounts(CanvasWidth) && ProcessorCount() > 1) {
    pool_ = std::make_unique<CountPool>(std::min(ProcessorCount(), kMostThreads),
                                        static_cast<int32_t>(counts_.size()));
  }
}

int32_t ZoomEngine::CountLine(const PixelGrid& grid, const PixelLine& line, bool stopAtLimit,
                              int32_t* counts) {
  const PlaneArithmetic& arithmetic = Arithmetic();
  if (!pool_ || !arithmetic.SharesCounts(CanvasWidth)) {
    return arithmetic.CountLine(grid, line, MaxIterations, stopAtLimit, counts);
  }
  pool_->Count(CountWork{&arithmetic, grid, line, nullptr, line.Count, MaxIterations},
               kPixelsPerPart, counts);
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
  pool_->Count(CountWork{&arithmetic, grid, PixelLine{}, pixels, n, MaxIterations},
               kPixelsPerPart, counts);
}
