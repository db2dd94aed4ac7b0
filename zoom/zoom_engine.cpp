// The engine's constructor for running without a window, the first zoom
// state both the engine and the saver window start from, and the mapping of
// canvas pixels to the plane.
#include "zoom/zoom_engine.h"

#include <algorithm>

ZoomEngine::ZoomEngine(const EngineSetup& setup) {
  CanvasWidth = setup.Side;
  CanvasHeight = setup.Side;
  ScreenWidth = setup.ScreenWidth;
  ScreenHeight = setup.ScreenHeight;
  DrawPalette = setup.DrawPalette;
  SetFirstZoomState();
}

void ZoomEngine::SetFirstZoomState() {
  NextColumn = 0;
  AutoTune = 1;
  MaxIterations = FirstZoom.Limit;
  ZoomCount = FirstZoom.ZoomCount;
  TargetView = FirstZoom.View;
  ShownView = TargetView;
  SourceRect = {0, 0, CanvasWidth, CanvasHeight};
  if (FirstZoom.Deep) Deep.EnterAt(*FirstZoom.Deep, CanvasWidth, FirstZoom.DeepLimit);
}

void ZoomEngine::StartFromView(const ViewRect& view, int16_t limit) {
  FirstZoom.View = view;
  FirstZoom.Limit = limit < kLowestLimit ? kLowestLimit : limit > kTuningLimit ? kTuningLimit : limit;
  FirstZoom.ZoomCount = kScheduledCycles;
  SetFirstZoomState();
}

void ZoomEngine::StartFromDeepView(const DeepView& view, int32_t limit) {
  const int32_t ceiling = DeepZoom::Ceiling(std::min(view.SpanX, view.SpanY));
  FirstZoom.View = NearestViewRect(view);
  FirstZoom.Deep = view;
  FirstZoom.DeepLimit = std::clamp<int32_t>(limit, kLowestLimit, ceiling);
  FirstZoom.Limit = static_cast<int16_t>(std::min<int32_t>(FirstZoom.DeepLimit, kTuningLimit));
  FirstZoom.ZoomCount = kScheduledCycles;
  SetFirstZoomState();
}

HWND ZoomEngine::OwnerWindow() const { return HWND{}; }

void ZoomEngine::PixelRectToView(int16_t centreRow, int16_t centreColumn, int16_t width,
                                 int16_t height, ViewRect source, ViewRect& result) const {
  PixelRectToViewOn(CanvasWidth, CanvasHeight, centreRow, centreColumn, width, height, source,
                    result);
}
