// The saved view the zoom can start from. The first image is counted at
// every pixel, rows shared among all processors, as a render counts them,
// so that it is the render's picture of that size.
#include "shell/start_view.h"

#include <atomic>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/deep_count.h"
#include "core/render_row.h"
#include "platform/startup.h"
#include "platform/services/workers.h"

namespace {

std::optional<SavedViewFile>& Loaded() {
  static std::optional<SavedViewFile> view;
  return view;
}

}  // namespace

int LoadStartView() {
  const std::string& path = ViewRequested();
  if (path.empty()) return kPlatformContinue;
  SavedViewFile saved;
  std::string message;
  if (!ReadParamFile(path, saved, message)) {
    std::fprintf(stderr, "quillfathom: %s\n", message.c_str());
    return 2;
  }
  Loaded() = saved;
  return kPlatformContinue;
}

const SavedViewFile* StartView() { return Loaded() ? &*Loaded() : nullptr; }

namespace {

// Rows of a side x side picture shared among all processors, then drawn.
template <typename CountRow>
void DrawRows(HDC canvas, HPALETTE palette, int16_t side, const CountRow& countRow) {
  std::vector<uint8_t> indices(static_cast<size_t>(side) * side);
  std::atomic<int> nextRow{0};
  {
    WorkerThreads workers(ProcessorCount(), [&](int) {
      for (int row; (row = nextRow.fetch_add(1, std::memory_order_relaxed)) < side;) {
        countRow(row, indices.data() + static_cast<size_t>(row) * side);
      }
    });
  }
  const HPALETTE previous = SelectPalette(canvas, palette, FALSE);
  RealizePalette(canvas);
  for (int16_t row = 0; row < side; ++row) {
    for (int16_t column = 0; column < side; ++column) {
      SetPixel(canvas, column, row,
               PALETTEINDEX(indices[static_cast<size_t>(row) * side + column]));
    }
  }
  SelectPalette(canvas, previous, FALSE);
}

}  // namespace

void DrawViewOnCanvas(HDC canvas, HPALETTE palette, int16_t side, const ViewRect& view,
                      int16_t limit) {
  const long double stepX = (view.XHigh - view.XLow) / (side - 1);
  const long double stepY = (view.YHigh - view.YLow) / (side - 1);
  DrawRows(canvas, palette, side, [&](int row, uint8_t* indices) {
    RenderRowIndices(view, stepX, stepY, row, side, limit, indices);
  });
}

void DrawDeepViewOnCanvas(HDC canvas, HPALETTE palette, int16_t side, const DeepView& view,
                          int32_t limit) {
  const long double stepX = view.SpanX / (side - 1);
  const long double stepY = view.SpanY / (side - 1);
  ReferenceOrbit orbit;
  OrbitForView(view, stepX, stepY, limit, orbit);
  DeepPixels pixels;
  pixels.Set(view, stepX, stepY, orbit);
  DrawRows(canvas, palette, side, [&](int row, uint8_t* indices) {
    DeepRowIndices(pixels, row, side, limit, indices);
  });
}
