// The saver window's own operations: making it (cursor, side setting, start
// picture, palette), preparing the two canvases and the first zoom cycle,
// painting, ending on mouse movement, saving the view on F5, and the
// teardown that gives everything back. The zoom itself is the engine's
// (zoom/), which the window holds.
#include "shell/saver_window.h"

#include <cstring>
#include <limits>
#include <string>

#include "config/size_setting.h"
#include "core/render_picture.h"
#include "export/saved_view.h"
#include "export/view_on_screen.h"
#include "export/view_to_zoom.h"
#include "platform/device/screen_fade.h"
#include "platform/display.h"
#include "platform/framework/cursor.h"
#include "platform/framework/messages.h"
#include "platform/framework/step_clock.h"
#include "platform/services/services.h"
#include "shell/saver_rules.h"
#include "shell/start_bitmap.h"
#include "shell/start_view.h"
#include "zoom/draw_palette.h"
#include "zoom/draw_picture.h"
#include "zoom/engine_canvases.h"

namespace {

constexpr const char* kStartPictureName = "Start.bmp";
// Code page 1252: 0xB4 is the acute accent of "window´s".
constexpr const char* kStartPictureMissing =
    "Start.bmp was not found in window\xB4s system-directory";
constexpr const char* kStartPictureMissingCaption = "File not found!";
constexpr const char* kNoSpot = "Couldn\xB4t find an interesting spot";
constexpr COLORREF kFieldColour = 0x01000005;  // palette index 5, (250, 20, 0)
constexpr int kPictureWidth = 450;
constexpr int kPictureHeight = 400;
// The limit Start.bmp is counted at (tools/make_start_bmp.cpp), the first
// cycle's.
constexpr int32_t kStartPictureLimit = 60;

const MessageEntry kSaverMessages[] = {
    {WM_KEYDOWN, AsMessageMethod(&SaverWindow::SaveView)},
    {WM_MOUSEMOVE, AsMessageMethod(&SaverWindow::MouseMoved)},
};

}  // namespace

SaverWindow::SaverWindow(WindowObject* parent, const char* title)
    : WindowObject(parent, title) {
  // Asked before anything of the saver can take the focus.
  PreviousFocus = GetFocus();

  while (ShowCursor(FALSE) >= 0) {
  }

  const int setting = SideSetting();
  const int16_t screenWidth = static_cast<int16_t>(GetSystemMetrics(SM_CXSCREEN));
  const int16_t screenHeight = static_cast<int16_t>(GetSystemMetrics(SM_CYSCREEN));
  // A host's window (a preview, a small monitor) shows the whole square.
  CanvasSize canvas = CanvasForSetting(setting, screenWidth, screenHeight);
  if (RunsInHostWindow() && setting != kWholeScreenSide) {
    const int16_t side = HostWindowCanvasSide(setting, screenWidth, screenHeight);
    canvas = {side, side};
  }
  WholeScreen = setting == kWholeScreenSide && canvas.Width == screenWidth &&
                canvas.Height == screenHeight;
  engine_ = std::make_unique<ZoomEngine>(ZoomEngine::EngineSetup{
      canvas.Width, screenWidth, screenHeight, HPALETTE{}, canvas.Height});
  ZoomEngine& e = *engine_;
  e.DeepMode = DeepSetting();
  Attr.W = screenWidth;
  Attr.H = screenHeight;
  GetCursorPos(&StartCursor);
  Attr.X = 0;
  Attr.Y = 0;

  // A saved view takes the start picture's place: none is looked for.
  if (const SavedView* saved = StartView()) {
    StartFromSavedView(e, *saved);
    e.DrawPalette = BuildDrawPalette();
    return;
  }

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
  const std::string path = FullPath(found);
  StartBitmap = LoadStartBitmap(path.c_str());

  e.DrawPalette = BuildDrawPalette();
}

SaverWindow::SaverWindow(std::unique_ptr<ZoomEngine> engine)
    : WindowObject(nullptr, "Quillfathom"), engine_(std::move(engine)) {}

std::span<const MessageEntry> SaverWindow::MessageTable() const { return kSaverMessages; }

void SaverWindow::StartZoom() { engine_->StartZoom(); }

void SaverWindow::ZoomStep() {
  // Without a refresh to fit, a refresh runs all its steps, so that a
  // headless run's steps follow its script alone.
  const DisplayBackend* display = CurrentDisplay();
  const bool paced = display == nullptr || display->PacedByRefresh();
  const int due = TakeDueZoomSteps();
  if (due == 0) {
    // Above 60 Hz: the refresh just shown keeps the last step.
    WaitForZoomStep();
    return;
  }
  for (int step = 0; step < due; ++step) {
    pace_.Run(*engine_, StepsPerRefresh(engine_->CanvasWidth),
              paced ? kRefreshWorkSeconds : std::numeric_limits<double>::infinity());
  }
}

void SaverWindow::DescribeClass(WindowClassAttributes& attributes) {
  WindowObject::DescribeClass(attributes);
  attributes.Icon = HCURSOR{};
  attributes.Background = GetStockObject(BLACK_BRUSH);
}

void SaverWindow::PrepareWindow() {
  WindowObject::PrepareWindow();
  ZoomEngine& e = *engine_;
  // The engine reports; the saver decides. An image without a spot ends
  // the run with a box this window owns; a start-over fades the screen
  // over to the first image.
  e.OnNoSpot = [this] {
    MessageBox(Handle, kNoSpot, "Quillfathom", MB_ICONASTERISK);
    ExitProgram(0);
  };
  e.OnStartOver = [] { StartScreenFade(); };
  const HDC screen = GetDC(HWND{});

  if (StartView()) {
    e.CurrentCanvas = MakeCanvas(screen, e.CanvasWidth, e.CanvasHeight, e.CurrentCanvasOldBitmap);
    // The first image is the render's picture of the canvas's size.
    DrawPicture(e.CurrentCanvas, e.DrawPalette, e.TargetPicture(e.MaxIterations));
  } else {
    DrawStartPicture(screen);
  }

  e.NextCanvas = MakeCanvas(screen, e.CanvasWidth, e.CanvasHeight, e.NextCanvasOldBitmap);
  const HPALETTE oldPalette = SelectPalette(e.NextCanvas, e.DrawPalette, FALSE);
  RealizePalette(e.NextCanvas);
  BitBlt(e.NextCanvas, 0, 0, e.CanvasWidth, e.CanvasHeight, e.CurrentCanvas, 0, 0, SRCCOPY);
  SelectPalette(e.NextCanvas, oldPalette, FALSE);
  // The first image is only on the canvases now; the zoom starts over from
  // this copy.
  KeepStartCanvas(e, screen);

  StartZoom();
  ReleaseDC(HWND{}, screen);
}

void SaverWindow::DrawStartPicture(HDC screen) {
  ZoomEngine& e = *engine_;
  const HDC picture = CreateCompatibleDC(screen);
  const HBITMAP pictureOldBitmap = SelectObject(picture, StartBitmap);

  e.CurrentCanvas = MakeCanvas(screen, e.CanvasWidth, e.CanvasHeight, e.CurrentCanvasOldBitmap);
  // On the whole screen a flat field would end the picture's halo in a
  // straight seam and leave the outline at the screen's edges: the field is
  // the first view itself, counted as the start picture was, which the
  // picture then continues.
  if (WholeScreen) DrawPicture(e.CurrentCanvas, e.DrawPalette, e.TargetPicture(kStartPictureLimit));
  HPALETTE oldPalette = SelectPalette(e.CurrentCanvas, e.DrawPalette, FALSE);
  RealizePalette(e.CurrentCanvas);

  if (!WholeScreen) {
    // A field of index 5 inside the default black pen's one-pixel outline.
    const HBRUSH field = CreateSolidBrush(kFieldColour);
    const HBRUSH oldBrush = SelectObject(e.CurrentCanvas, field);
    Rectangle(e.CurrentCanvas, 0, 0, e.CanvasWidth, e.CanvasHeight);
    SelectObject(e.CurrentCanvas, oldBrush);
    DeleteObject(field);
  }

  const Placement at = StartPicturePlacement(e.CanvasWidth, e.CanvasHeight);
  StretchBlt(e.CurrentCanvas, at.x, at.y, at.w, at.h, picture, 0, 0, kPictureWidth,
             kPictureHeight, SRCCOPY);
  SelectPalette(e.CurrentCanvas, oldPalette, FALSE);

  // The start picture has done its work: released here, once.
  DeleteObject(SelectObject(picture, pictureOldBitmap));
  DeleteDC(picture);
  StartBitmap = HBITMAP{};
}

void SaverWindow::PaintWindow(HDC, PAINTSTRUCT&) {
  ZoomEngine& e = *engine_;
  const HDC screen = GetDC(HWND{});
  const HPALETTE oldPalette = SelectPalette(screen, e.DrawPalette, FALSE);
  RealizePalette(screen);

  SelectObject(screen, GetStockObject(BLACK_BRUSH));
  Rectangle(screen, 0, 0, e.ScreenWidth, e.ScreenHeight);
  e.StretchSourceRect(screen);

  SetBkColor(screen, RGB(0, 0, 0));
  SetTextColor(screen, RGB(255, 255, 255));
  const char* title = Attr.Title ? Attr.Title : "";
  TextOut(screen, static_cast<int16_t>((e.ScreenWidth - e.CanvasWidth) / 2), 0, title,
          static_cast<int>(std::strlen(title)));

  SelectPalette(screen, oldPalette, FALSE);
  ReleaseDC(HWND{}, screen);
}

void SaverWindow::MouseMoved(Message&) {
  // Measured from where the cursor was when the saver started, so that a
  // slow drift adds up; the message's own coordinates are client ones.
  POINT now{};
  GetCursorPos(&now);
  if (MovedTooFar(StartCursor, now)) {
    Teardown(true);
    PostQuitMessage(0);
  }
}

void SaverWindow::Teardown(bool releaseObject) {
  ZoomEngine& e = *engine_;
  // The handles are cleared as they go, so that nothing is released twice.
  ReleaseCanvas(e.CurrentCanvas, e.CurrentCanvasOldBitmap);
  if (StartBitmap) {  // PrepareWindow never ran
    DeleteObject(StartBitmap);
    StartBitmap = HBITMAP{};
  }
  ReleaseCanvas(e.NextCanvas, e.NextCanvasOldBitmap);
  ReleaseCanvas(e.StartCanvas, e.StartCanvasOldBitmap);
  DeleteDrawPalette(e.DrawPalette);  // after the canvases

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
  ZoomEngine& e = *engine_;

  const SavedViewFormat& files = SavedViewFiles();
  const std::string path = files.FirstFreePath();
  files.Write(path, ViewOnScreen(e));

  const HDC screen = GetDC(HWND{});
  const HPALETTE displaced = SelectPalette(screen, e.DrawPalette, FALSE);
  RealizePalette(screen);
  SetBkColor(screen, RGB(0, 0, 0));
  SetTextColor(screen, RGB(255, 255, 255));
  const std::string text = "Coordinates have been saved as " + path;
  // Under the canvas, or near the bottom of a canvas that is the screen.
  const int y = WholeScreen ? e.ScreenHeight - 40 : (e.ScreenHeight + e.CanvasHeight) / 2 + 20;
  TextOut(screen, (e.ScreenWidth - e.CanvasWidth) / 2, y, text.c_str(),
          static_cast<int>(text.size()));
  SelectPalette(screen, displaced, FALSE);
  ReleaseDC(HWND{}, screen);
}
