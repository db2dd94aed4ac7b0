// The saver window's own operations: making it (cursor, settings, the
// monitors' zooms, start picture, palette), preparing the canvases and the
// first zoom cycles, painting, ending on mouse movement, saving the view on
// F5, re-laying the zooms after a display change, and the teardown that
// gives everything back. The zoom itself is the
// engines' (zoom/), one for each monitor.
#include "shell/saver_window.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "export/saved_view.h"
#include "export/view_on_screen.h"
#include "platform/device/screen_fade.h"
#include "platform/display.h"
#include "platform/framework/cursor.h"
#include "platform/framework/messages.h"
#include "platform/framework/step_clock.h"
#include "platform/framework/window_table.h"
#include "platform/services/services.h"
#include "platform/services/workers.h"
#include "shell/saver_rules.h"
#include "shell/start_bitmap.h"
#include "zoom/draw_palette.h"
#include "zoom/engine_canvases.h"

namespace {

constexpr const char* kStartPictureName = "Start.bmp";
// Code page 1252: 0xB4 is the acute accent of "window´s".
constexpr const char* kStartPictureMissing =
    "Start.bmp was not found in window\xB4s system-directory";
constexpr const char* kStartPictureMissingCaption = "File not found!";
constexpr const char* kNoSpot = "Couldn\xB4t find an interesting spot";

const MessageEntry kSaverMessages[] = {
    {WM_KEYDOWN, AsMessageMethod(&SaverWindow::SaveView)},
    {WM_MOUSEMOVE, AsMessageMethod(&SaverWindow::MouseMoved)},
    {WM_DISPLAYCHANGE, AsMessageMethod(&SaverWindow::DisplayChanged)},
};

// Handing a round of counts to the threads and taking it back costs some
// tens of microseconds of processor time, more than the counts of a
// shallow zoom at side 600 take: rounds whose counts took less than this
// (on one thread, all monitors' together) run on the program's thread.
constexpr double kCountsWorthThreads = 0.002;

// One round of counting: each zoom still stepping counts its next step.
struct CountRound {
  std::vector<MonitorZoom>* Zooms;
  double WorkSeconds;
};

void CountZoomStep(void* context, int part) {
  const CountRound& round = *static_cast<const CountRound*>(context);
  MonitorZoom& zoom = (*round.Zooms)[static_cast<size_t>(part)];
  if (zoom.Stepping()) zoom.CountStep(round.WorkSeconds);
}

bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The monitors to zoom on: the display's (the primary first), those that
// lie on the screen; of monitors that overlap (one mirroring part of
// another) the first alone. The whole screen when none is left.
std::vector<RECT> ZoomedMonitors(bool everyMonitor, int16_t width, int16_t height) {
  const RECT screen{0, 0, width, height};
  const DisplayBackend* display = CurrentDisplay();
  std::vector<RECT> zoomed;
  if (display) {
    for (const RECT& m : display->Monitors()) {
      const bool onScreen = m.left >= 0 && m.top >= 0 && m.right <= width && m.bottom <= height &&
                            m.right > m.left && m.bottom > m.top;
      bool free = true;
      for (const RECT& z : zoomed) free = free && !Overlap(z, m);
      if (onScreen && free) zoomed.push_back(m);
      if (!everyMonitor || zoomed.empty()) break;
    }
  }
  if (zoomed.empty()) zoomed.push_back(screen);
  return zoomed;
}

}  // namespace

SaverWindow::SaverWindow(WindowObject* parent, const char* title, const RunSettings& settings)
    : WindowObject(parent, title), settings_(settings) {
  // Asked before anything of the saver can take the focus.
  PreviousFocus = GetFocus();

  while (ShowCursor(FALSE) >= 0) {
  }

  const int16_t screenWidth = static_cast<int16_t>(GetSystemMetrics(SM_CXSCREEN));
  const int16_t screenHeight = static_cast<int16_t>(GetSystemMetrics(SM_CYSCREEN));
  const std::vector<RECT> monitors =
      ZoomedMonitors(settings_.EveryMonitor, screenWidth, screenHeight);
  for (size_t k = 0; k < monitors.size(); ++k) {
    // A host's window (a preview, a small monitor) shows the whole square.
    zooms_.emplace_back(monitors[k], static_cast<int>(k), settings_, RunsInHostWindow());
  }
  Attr.W = screenWidth;
  Attr.H = screenHeight;
  GetCursorPos(&StartCursor);
  NoteCursorMonitor(StartCursor);
  Attr.X = 0;
  Attr.Y = 0;

  // A saved view takes the start picture's place: none is looked for.
  if (!settings_.View) {
    const std::string found = SearchFile(kStartPictureName, StartPictureDirectories());
    if (found.empty()) {
      // Nothing is given back: no window exists yet and the program ends here.
      MessageBox(HWND{}, kStartPictureMissing, kStartPictureMissingCaption,
                 MB_OK | MB_ICONEXCLAMATION);
      ExitProgram(0);
    }
    // The full path keeps its case and its length: the file system tells
    // upper and lower case apart, so an upper-cased name would name another
    // file, and a cut one no file at all.
    startPicturePath_ = FullPath(found);
    StartBitmap = LoadStartBitmap(startPicturePath_.c_str());
  }

  const HPALETTE palette = BuildDrawPalette();
  for (MonitorZoom& zoom : zooms_) zoom.Engine().DrawPalette = palette;
}

SaverWindow::SaverWindow(std::unique_ptr<ZoomEngine> engine)
    : WindowObject(nullptr, "Quillfathom") {
  zooms_.emplace_back(std::move(engine));
}

std::span<const MessageEntry> SaverWindow::MessageTable() const { return kSaverMessages; }

void SaverWindow::StartZoom() {
  for (MonitorZoom& zoom : zooms_) zoom.Engine().StartZoom();
}

void SaverWindow::ZoomStep() {
  // Without a refresh to fit, a refresh runs all its steps, so that a
  // headless run's steps follow its script alone.
  const DisplayBackend* display = CurrentDisplay();
  const bool paced = display == nullptr || display->PacedByRefresh();
  // One step decision for every monitor: each zoom takes the due steps.
  const int due = TakeDueZoomSteps();
  if (due == 0 && !settings_.Smooth) {
    // Above 60 Hz: the refresh just shown keeps the last step.
    WaitForZoomStep();
    return;
  }
  for (int step = 0; step < due; ++step) {
    // Counting apart, each monitor has the refresh's time for its own.
    const bool apart = CountsApart();
    const double shares = apart ? 1.0 : static_cast<double>(zooms_.size());
    const double work =
        paced ? kRefreshWorkSeconds / shares : std::numeric_limits<double>::infinity();
    RefreshZooms(work, apart);
  }
  if (!settings_.Smooth) return;
  // Smooth: every refresh shows the zoom where it is by the clock, a step
  // taken or not.
  const double sinceStep = (ZoomSeconds() - LastZoomStepDue()) * kZoomStepsPerSecond;
  const HDC screen = GetDC(HWND{});
  const HPALETTE shown = SelectPalette(screen, Engine().DrawPalette, FALSE);
  RealizePalette(screen);
  for (MonitorZoom& zoom : zooms_) zoom.ShowSmoothFrame(screen, sinceStep);
  SelectPalette(screen, shown, FALSE);
  ReleaseDC(HWND{}, screen);
}

bool SaverWindow::CountsApart() {
  if (zooms_.size() < 2 || ProcessorCount() < 2 || countSeconds_ < kCountsWorthThreads) {
    return false;
  }
  // One thread for each monitor, the program's own among them, only where
  // there is a processor for each.
  if (ProcessorCount() < static_cast<int>(zooms_.size())) return false;
  if (!counting_) counting_ = std::make_unique<MonitorThreads>(static_cast<int>(zooms_.size()));
  return true;
}

void SaverWindow::RefreshZooms(double workSeconds, bool apart) {
  for (MonitorZoom& zoom : zooms_) zoom.BeginRefresh();
  CountRound round{&zooms_, workSeconds};
  for (bool stepping = true; stepping;) {
    // The counts touch nothing of the device, which is not made for
    // threads; the drawing does, on this thread alone.
    const double start = MonotonicSeconds();
    if (apart) {
      counting_->Run(CountZoomStep, &round);
    } else {
      for (size_t k = 0; k < zooms_.size(); ++k) CountZoomStep(&round, static_cast<int>(k));
    }
    const double took = MonotonicSeconds() - start;
    countSeconds_ = apart ? took * static_cast<double>(zooms_.size()) : took;
    stepping = false;
    for (MonitorZoom& zoom : zooms_) {
      if (!zoom.Stepping()) continue;
      zoom.DrawStep();
      stepping = stepping || zoom.Stepping();
    }
  }
}

void SaverWindow::DescribeClass(WindowClassAttributes& attributes) {
  WindowObject::DescribeClass(attributes);
  attributes.Icon = HCURSOR{};
  attributes.Background = GetStockObject(BLACK_BRUSH);
}

void SaverWindow::PrepareZoom(MonitorZoom& zoom, HDC screen, HDC picture,
                              const RunSettings& settings) {
  // The engine reports; the saver decides. An image without a spot ends
  // the run with a box this window owns; a start-over fades the monitor
  // over to the first image.
  ZoomEngine& e = zoom.Engine();
  e.OnNoSpot = [this] {
    MessageBox(Handle, kNoSpot, "Quillfathom", MB_ICONASTERISK);
    ExitProgram(0);
  };
  // Each monitor's own part of the screen fades, where it stands then.
  e.OnStartOver = [&e] {
    StartScreenFade(RECT{e.ScreenLeft, e.ScreenTop, static_cast<int16_t>(e.ScreenLeft + e.ScreenWidth),
                         static_cast<int16_t>(e.ScreenTop + e.ScreenHeight)});
  };
  zoom.Prepare(screen, picture, settings);
}

void SaverWindow::PrepareWindow() {
  WindowObject::PrepareWindow();
  const HDC screen = GetDC(HWND{});
  const HDC picture = CreateCompatibleDC(screen);
  const HBITMAP pictureOldBitmap = SelectObject(picture, StartBitmap);
  for (MonitorZoom& zoom : zooms_) PrepareZoom(zoom, screen, picture, settings_);
  // The start picture has done its work: released here, once.
  if (StartBitmap) DeleteObject(SelectObject(picture, pictureOldBitmap));
  DeleteDC(picture);
  StartBitmap = HBITMAP{};

  StartZoom();
  ReleaseDC(HWND{}, screen);
}

void SaverWindow::ReLay() {
  // Made again for the monitors there are now.
  counting_.reset();
  const int16_t screenWidth = static_cast<int16_t>(GetSystemMetrics(SM_CXSCREEN));
  const int16_t screenHeight = static_cast<int16_t>(GetSystemMetrics(SM_CYSCREEN));
  const std::vector<RECT> monitors =
      ZoomedMonitors(settings_.EveryMonitor, screenWidth, screenHeight);
  Attr.W = screenWidth;
  Attr.H = screenHeight;
  MoveWindow(Handle, 0, 0, screenWidth, screenHeight, FALSE);

  const HDC screen = GetDC(HWND{});
  const HDC picture = CreateCompatibleDC(screen);
  // Only a monitor that came needs the start picture.
  const bool comes = monitors.size() > zooms_.size() && !startPicturePath_.empty();
  const HBITMAP start = comes ? LoadStartBitmap(startPicturePath_.c_str()) : HBITMAP{};
  const HBITMAP pictureOldBitmap = SelectObject(picture, start);
  const HPALETTE palette = Engine().DrawPalette;
  std::vector<MonitorZoom> laid;
  laid.reserve(monitors.size());
  for (size_t k = 0; k < monitors.size(); ++k) {
    const RECT& area = monitors[k];
    const int index = static_cast<int>(k);
    if (k >= zooms_.size()) {
      laid.emplace_back(area, index, settings_, RunsInHostWindow());
      laid.back().Engine().DrawPalette = palette;
      PrepareZoom(laid.back(), screen, picture, settings_);
      laid.back().Engine().StartZoom();
      continue;
    }
    MonitorZoom& old = zooms_[k];
    const RECT& was = old.Area();
    if (was.right - was.left == area.right - area.left &&
        was.bottom - was.top == area.bottom - area.top) {
      old.MoveTo(area);
      laid.push_back(std::move(old));
      continue;
    }
    // The view the monitor showed, at the canvas size of its new size:
    // the zoom goes on from there as a run from that saved view would, its
    // spot seeds where they were.
    RunSettings goingOn = settings_;
    goingOn.View = std::make_shared<const SavedView>(ViewOnScreen(old.Engine()));
    const uint32_t seedReadings = old.Engine().SeedReadings;
    old.Release();
    laid.emplace_back(area, index, goingOn, RunsInHostWindow());
    ZoomEngine& e = laid.back().Engine();
    e.SeedReadings = seedReadings;
    e.DrawPalette = palette;
    PrepareZoom(laid.back(), screen, picture, goingOn);
    e.StartZoom();
  }
  for (size_t k = monitors.size(); k < zooms_.size(); ++k) zooms_[k].Release();
  zooms_ = std::move(laid);
  if (start) DeleteObject(SelectObject(picture, pictureOldBitmap));
  DeleteDC(picture);
  ReleaseDC(HWND{}, screen);
}

void SaverWindow::DisplayChanged(Message&) {
  ReLay();
  PAINTSTRUCT paint{};
  PaintWindow(HDC{}, paint);
  // The pointer may have been moved with the monitors (onto one still
  // there): where it is now is no move.
  GetCursorPos(&StartCursor);
  pointerZoom_ = 0;
  NoteCursorMonitor(StartCursor);
}

void SaverWindow::PaintWindow(HDC, PAINTSTRUCT&) {
  const HDC screen = GetDC(HWND{});
  const HPALETTE oldPalette = SelectPalette(screen, Engine().DrawPalette, FALSE);
  RealizePalette(screen);

  SelectObject(screen, GetStockObject(BLACK_BRUSH));
  Rectangle(screen, 0, 0, static_cast<int16_t>(GetSystemMetrics(SM_CXSCREEN)),
            static_cast<int16_t>(GetSystemMetrics(SM_CYSCREEN)));
  SetBkColor(screen, RGB(0, 0, 0));
  SetTextColor(screen, RGB(255, 255, 255));
  for (MonitorZoom& zoom : zooms_) zoom.Paint(screen, Attr.Title ? Attr.Title : "");

  SelectPalette(screen, oldPalette, FALSE);
  ReleaseDC(HWND{}, screen);
}

void SaverWindow::NoteCursorMonitor(POINT cursor) {
  for (size_t k = 0; k < zooms_.size(); ++k) {
    if (Contains(zooms_[k].Area(), cursor)) pointerZoom_ = k;
  }
}

void SaverWindow::MouseMoved(Message&) {
  // Measured from where the cursor was when the saver started, so that a
  // slow drift adds up; the message's own coordinates are client ones.
  POINT now{};
  GetCursorPos(&now);
  if (MovedTooFar(StartCursor, now)) {
    Teardown(true);
    PostQuitMessage(0);
    return;
  }
  NoteCursorMonitor(now);
}

void SaverWindow::Teardown(bool releaseObject) {
  if (StartBitmap) {  // PrepareWindow never ran
    DeleteObject(StartBitmap);
    StartBitmap = HBITMAP{};
  }
  // The counting threads end before the engines they count for.
  counting_.reset();
  for (MonitorZoom& zoom : zooms_) zoom.Release();
  DeleteDrawPalette(zooms_.front().Engine().DrawPalette);  // after the canvases
  for (MonitorZoom& zoom : zooms_) zoom.Engine().DrawPalette = HPALETTE{};

  while (ShowCursor(TRUE) < 0) {
  }
  WindowObject::Teardown(false);
  SetFocus(PreviousFocus);
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  if (releaseObject) delete this;
}

void SaverWindow::SaveView(Message& message) {
  if (!SavesView(message.WParam)) return;
  MessageBeep(0);
  MonitorZoom& zoom = zooms_[pointerZoom_];

  const SavedViewFormat& files = SavedViewFiles();
  const std::string path = files.FirstFreePath();
  files.Write(path, ViewOnScreen(zoom.Engine()));

  const HDC screen = GetDC(HWND{});
  const HPALETTE displaced = SelectPalette(screen, zoom.Engine().DrawPalette, FALSE);
  RealizePalette(screen);
  SetBkColor(screen, RGB(0, 0, 0));
  SetTextColor(screen, RGB(255, 255, 255));
  zoom.ShowLine(screen, "Coordinates have been saved as " + ShownPath(path));
  SelectPalette(screen, displaced, FALSE);
  ReleaseDC(HWND{}, screen);
}
