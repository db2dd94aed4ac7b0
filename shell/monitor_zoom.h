// One monitor's zoom: its part of the screen, its canvases by the side rule
// on that part's size, its own engine with its own spot seeds, and the pace
// of its steps. The saver window holds one for each monitor it zooms on,
// the primary's first, and the state of one never reaches another.
#pragma once

#include <memory>
#include <string>

#include "platform/win_types.h"
#include "shell/run_settings.h"
#include "shell/smooth_zoom.h"
#include "zoom/zoom_engine.h"
#include "zoom/zoom_pace.h"

class MonitorZoom {
 public:
  // The zoom of the monitor `area` (screen coordinates), the `index`-th of
  // those zoomed on (0: the primary), for the run's `settings`; in a host's
  // window the whole square fits the window. Its seeding clock runs
  // 1000 * index ahead of the program's. Canvases come with Prepare.
  MonitorZoom(RECT area, int index, const RunSettings& settings, bool hostWindow);
  // A given engine on the whole screen (the tests' window).
  explicit MonitorZoom(std::unique_ptr<ZoomEngine> engine);

  ZoomEngine& Engine() const { return *engine_; }
  const RECT& Area() const { return area_; }
  // The monitor moved to `area`, of the size it had: the zoom goes on there.
  void MoveTo(RECT area);

  // The first image on CurrentCanvas: the saved view's picture when the
  // run has one, else `startPicture` (a context holding the start picture)
  // on the field; then NextCanvas as its copy and the start-over canvas.
  void Prepare(HDC screen, HDC startPicture, const RunSettings& settings);
  // One refresh's steps (zoom/zoom_pace.h) a step at a time: BeginRefresh,
  // then while Stepping: CountStep, which calls nothing of the device, so
  // that the zooms of several monitors count at once on threads of their
  // own, and DrawStep, on the program's thread. The last step within
  // `workSeconds` shows its frame; with the smooth presentation none does
  // (ShowSmoothFrame draws it).
  void BeginRefresh();
  bool Stepping() const { return pace_.Going(); }
  void CountStep(double workSeconds);
  void DrawStep();
  // With the smooth presentation: the frame `sinceStep` steps' time after
  // the last step; `screen` has the palette. False without it.
  bool ShowSmoothFrame(HDC screen, double sinceStep);
  // The frame and the title on the monitor; `screen` has the palette.
  void Paint(HDC screen, const char* title);
  // `text` on the monitor, under the canvas or near the bottom of a canvas
  // that fills it; `screen` has the palette.
  void ShowLine(HDC screen, const std::string& text);
  // The canvases back (the palette is the window's).
  void Release();

 private:
  RECT area_{};
  // The canvas is the whole monitor (side setting -1).
  bool wholeMonitor_ = false;
  std::unique_ptr<ZoomEngine> engine_;
  RefreshPace pace_;
  // The step counted is the refresh's last.
  bool lastStep_ = false;
  // The screen's view of the zoom with the Smooth setting; none: the
  // stepped zoom's own frames.
  std::unique_ptr<SmoothZoom> smooth_;
};
