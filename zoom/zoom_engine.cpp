// The engine's setup, the first zoom state it starts from, and the mapping
// of canvas pixels to the plane.
#include "zoom/zoom_engine.h"

#include <algorithm>
#include <stdexcept>
#include <string>

ZoomEngine::ZoomEngine(const EngineSetup& setup) {
  if (setup.Side < 2) {
    throw std::invalid_argument("a zoom canvas needs a side of 2 or more, not " +
                                std::to_string(setup.Side));
  }
  CanvasWidth = setup.Side;
  CanvasHeight = setup.Side;
  ScreenWidth = setup.ScreenWidth;
  ScreenHeight = setup.ScreenHeight;
  DrawPalette = setup.DrawPalette;
  const size_t entries = static_cast<size_t>(CanvasHeight + 1) / 2 + 1;
  ColumnColors.assign(entries, 0);
  PrevColumnColors.assign(entries, 0);
  // A fill pass computes at most three pixels per entry.
  counts_.assign(3 * entries, 0);
  pending_.assign(3 * entries, PixelAt{});
  SetFirstZoomState();
}

void ZoomEngine::UseArithmetic(PlaneArithmetic& arithmetic) {
  arithmetic_ = &arithmetic;
  arithmetic_->Restart(Target());
}

void ZoomEngine::SetFirstZoomState() {
  NextColumn = 0;
  AutoTune = 1;
  MaxIterations = FirstZoom.Limit;
  ZoomCount = FirstZoom.ZoomCount;
  TargetView = FirstZoom.View;
  ShownView = TargetView;
  SourceRect = {0, 0, CanvasWidth, CanvasHeight};
  if (FirstZoom.Deep) {
    arithmetic_ = &deep_;
    PixelGrid grid;
    deep_.StartAt(*FirstZoom.Deep, CanvasWidth, CanvasHeight, FirstZoom.Limit, grid);
    ShareCounts();
    StepX = grid.StepX;
    StepY = grid.StepY;
    return;
  }
  // A start-over leaves the deep arithmetic for the first view's own.
  if (arithmetic_ == &deep_) arithmetic_ = &exact_;
  arithmetic_->Restart(GridOfView(TargetView, CanvasWidth, CanvasHeight));
}

void ZoomEngine::StartFromView(const ViewRect& view, int32_t limit) {
  FirstZoom.View = view;
  FirstZoom.Limit = limit < kLowestLimit ? kLowestLimit : limit > kTuningLimit ? kTuningLimit : limit;
  FirstZoom.ZoomCount = kScheduledCycles;
  SetFirstZoomState();
}

void ZoomEngine::StartFromDeepView(const DeepView& view, int32_t limit) {
  const int32_t ceiling = DeepArithmetic::Ceiling(std::min(view.SpanX, view.SpanY));
  FirstZoom.View = NearestViewRect(view);
  FirstZoom.Deep = view;
  FirstZoom.Limit = std::clamp<int32_t>(limit, kLowestLimit, ceiling);
  FirstZoom.ZoomCount = kScheduledCycles;
  SetFirstZoomState();
}

int32_t ZoomEngine::TuningCeiling() const {
  return arithmetic_ == &deep_ ? deep_.TuningCeiling() : kTuningLimit;
}

void ZoomEngine::PixelRectToView(int16_t centreRow, int16_t centreColumn, int16_t width,
                                 int16_t height, ViewRect source, ViewRect& result) const {
  PixelRectToViewOn(CanvasWidth, CanvasHeight, centreRow, centreColumn, width, height, source,
                    result);
}
