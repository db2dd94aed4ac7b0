// A monitor's zoom: its canvases made, given their first image and handed
// to its engine; its steps paced; its frame and its lines drawn inside its
// own part of the screen.
#include "shell/monitor_zoom.h"

#include <cstring>

#include "export/view_to_zoom.h"
#include "platform/services/services.h"
#include "shell/saver_rules.h"
#include "zoom/draw_picture.h"
#include "zoom/engine_canvases.h"

namespace {

constexpr COLORREF kFieldColour = 0x01000005;  // palette index 5, (250, 20, 0)
constexpr int kPictureWidth = 450;
constexpr int kPictureHeight = 400;
// The limit Start.bmp is counted at (tools/make_start_bmp.cpp), the first
// cycle's.
constexpr int32_t kStartPictureLimit = 60;
// The seeding clocks of two monitors lie this far apart.
constexpr uint32_t kSeedSpacing = 1000;

}  // namespace

MonitorZoom::MonitorZoom(RECT area, int index, const RunSettings& settings, bool hostWindow)
    : area_(area) {
  const int16_t width = static_cast<int16_t>(area.right - area.left);
  const int16_t height = static_cast<int16_t>(area.bottom - area.top);
  const int setting = settings.Side;
  CanvasSize canvas = CanvasForSetting(setting, width, height);
  if (hostWindow && setting != kWholeScreenSide) {
    const int16_t side = HostWindowCanvasSide(setting, width, height);
    canvas = {side, side};
  }
  wholeMonitor_ = setting == kWholeScreenSide && canvas.Width == width && canvas.Height == height;
  engine_ = std::make_unique<ZoomEngine>(
      ZoomEngine::EngineSetup{canvas.Width, width, height, HPALETTE{}, canvas.Height});
  ZoomEngine& e = *engine_;
  e.ScreenLeft = area.left;
  e.ScreenTop = area.top;
  e.SeedOffset = kSeedSpacing * static_cast<uint32_t>(index);
  e.DeepMode = settings.Deep;
  if (settings.Smooth) smooth_ = std::make_unique<SmoothZoom>();
  if (const SavedView* saved = settings.View.get()) StartFromSavedView(e, *saved);
}

MonitorZoom::MonitorZoom(std::unique_ptr<ZoomEngine> engine) : engine_(std::move(engine)) {
  area_ = RECT{engine_->ScreenLeft, engine_->ScreenTop,
               static_cast<int16_t>(engine_->ScreenLeft + engine_->ScreenWidth),
               static_cast<int16_t>(engine_->ScreenTop + engine_->ScreenHeight)};
}

void MonitorZoom::MoveTo(RECT area) {
  area_ = area;
  engine_->ScreenLeft = area.left;
  engine_->ScreenTop = area.top;
}

void MonitorZoom::Prepare(HDC screen, HDC startPicture, const RunSettings& settings) {
  ZoomEngine& e = *engine_;
  e.CurrentCanvas = MakeCanvas(screen, e.CanvasWidth, e.CanvasHeight, e.CurrentCanvasOldBitmap);
  if (settings.View) {
    // The first image is the render's picture of the canvas's size. At a
    // high limit this can take minutes; a request to end the run that stops
    // it ends the run here, before a zoom is started on an unfinished one.
    if (!DrawPicture(e.CurrentCanvas, e.DrawPalette, e.TargetPicture(e.MaxIterations))) {
      ExitProgram(0);
    }
  } else {
    // On the whole monitor a flat field would end the picture's halo in a
    // straight seam and leave the outline at the monitor's edges: the field
    // is the first view itself, counted as the start picture was, which the
    // picture then continues.
    if (wholeMonitor_) {
      DrawPicture(e.CurrentCanvas, e.DrawPalette, e.TargetPicture(kStartPictureLimit));
    }
    const HPALETTE oldPalette = SelectPalette(e.CurrentCanvas, e.DrawPalette, FALSE);
    RealizePalette(e.CurrentCanvas);
    if (!wholeMonitor_) {
      // A field of index 5 inside the default black pen's one-pixel outline.
      const HBRUSH field = CreateSolidBrush(kFieldColour);
      const HBRUSH oldBrush = SelectObject(e.CurrentCanvas, field);
      Rectangle(e.CurrentCanvas, 0, 0, e.CanvasWidth, e.CanvasHeight);
      SelectObject(e.CurrentCanvas, oldBrush);
      DeleteObject(field);
    }
    const Placement at = StartPicturePlacement(e.CanvasWidth, e.CanvasHeight);
    StretchBlt(e.CurrentCanvas, at.x, at.y, at.w, at.h, startPicture, 0, 0, kPictureWidth,
               kPictureHeight, SRCCOPY);
    SelectPalette(e.CurrentCanvas, oldPalette, FALSE);
  }

  e.NextCanvas = MakeCanvas(screen, e.CanvasWidth, e.CanvasHeight, e.NextCanvasOldBitmap);
  const HPALETTE displaced = SelectPalette(e.NextCanvas, e.DrawPalette, FALSE);
  RealizePalette(e.NextCanvas);
  BitBlt(e.NextCanvas, 0, 0, e.CanvasWidth, e.CanvasHeight, e.CurrentCanvas, 0, 0, SRCCOPY);
  SelectPalette(e.NextCanvas, displaced, FALSE);
  // The first image is only on the canvases now; the zoom starts over from
  // this copy.
  KeepStartCanvas(e, screen);
}

void MonitorZoom::BeginRefresh() {
  const int32_t steps = StepsPerRefresh(engine_->CanvasWidth);
  if (smooth_) smooth_->BeforeSteps(*engine_, steps);
  pace_.Begin(steps);
}

void MonitorZoom::CountStep(double workSeconds) {
  lastStep_ = pace_.LastStep(*engine_, workSeconds);
  engine_->CountStep();
}

void MonitorZoom::DrawStep() {
  engine_->DrawStep(lastStep_ && !smooth_);
  pace_.Stepped();
}

bool MonitorZoom::ShowSmoothFrame(HDC screen, double sinceStep) {
  if (!smooth_) return false;
  const ZoomEngine& e = *engine_;
  IntersectClipRect(screen, area_.left, area_.top, area_.right, area_.bottom);
  smooth_->DrawFrame(e, screen, sinceStep);
  SelectClipRgn(screen, HRGN{});
  return true;
}

void MonitorZoom::Paint(HDC screen, const char* title) {
  ZoomEngine& e = *engine_;
  if (!ShowSmoothFrame(screen, 0)) e.StretchSourceRect(screen);
  TextOut(screen, static_cast<int16_t>(area_.left + (e.ScreenWidth - e.CanvasWidth) / 2),
          area_.top, title, static_cast<int>(std::strlen(title)));
}

void MonitorZoom::ShowLine(HDC screen, const std::string& text) {
  const ZoomEngine& e = *engine_;
  const int y = wholeMonitor_ ? e.ScreenHeight - 40 : (e.ScreenHeight + e.CanvasHeight) / 2 + 20;
  TextOut(screen, area_.left + (e.ScreenWidth - e.CanvasWidth) / 2, area_.top + y, text.c_str(),
          static_cast<int>(text.size()));
}

void MonitorZoom::Release() {
  ZoomEngine& e = *engine_;
  // The handles are cleared as they go, so that nothing is released twice.
  ReleaseCanvas(e.CurrentCanvas, e.CurrentCanvasOldBitmap);
  ReleaseCanvas(e.NextCanvas, e.NextCanvasOldBitmap);
  ReleaseCanvas(e.StartCanvas, e.StartCanvasOldBitmap);
  if (smooth_) smooth_->Release();
}
