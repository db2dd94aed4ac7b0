// The saver window's own operations: making it (cursor, side setting, start
// picture, palette), preparing the two canvases and the first zoom cycle,
// painting, ending on mouse movement, saving the view on F5, and the
// teardown that gives everything back. The zoom operations on the same
// object are the engine's (zoom/).
#include "shell/saver_window.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "config/size_setting.h"
#include "core/render_row.h"
#include "export/deep_lines.h"
#include "export/param_file.h"
#include "export/view_on_screen.h"
#include "platform/framework/cursor.h"
#include "platform/framework/messages.h"
#include "platform/services/services.h"
#include "shell/saver_rules.h"
#include "shell/start_bitmap.h"
#include "shell/start_view.h"
#include "zoom/draw_palette.h"
#include "zoom/engine_canvases.h"

namespace {

constexpr const char* kStartPictureName = "Start.bmp";
// Code page 1252: 0xB4 is the acute accent the message has always shown.
constexpr const char* kStartPictureMissing =
    "Start.bmp was not found in window\xB4s system-directory";
constexpr const char* kStartPictureMissingCaption = "File not found!";
constexpr COLORREF kFieldColour = 0x01000005;  // palette index 5, (250, 20, 0)
constexpr int kPictureWidth = 450;
constexpr int kPictureHeight = 400;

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

  const int setting = GetPrivateProfileInt(kSideSection, kSideKey, kDefaultSide, kSideFile);
  CanvasWidth = CanvasSide(setting, GetSystemMetrics(SM_CYSCREEN));
  CanvasHeight = CanvasWidth;
  DeepMode = GetPrivateProfileInt(kSideSection, kDeepKey, kDefaultDeep, kSideFile) != 0;

  ScreenWidth = static_cast<int16_t>(GetSystemMetrics(SM_CXSCREEN));
  ScreenHeight = static_cast<int16_t>(GetSystemMetrics(SM_CYSCREEN));
  Attr.W = ScreenWidth;
  Attr.H = ScreenHeight;
  GetCursorPos(&StartCursor);
  Attr.X = 0;
  Attr.Y = 0;

  SetFirstZoomState();

  // A saved view takes the start picture's place: none is looked for.
  if (const SavedViewFile* saved = StartView()) {
    if (DeepView deep; DeepViewOfFile(*saved, deep)) {
      StartFromDeepView(
          DeepViewForSize(deep, saved->Width, saved->Height, CanvasWidth, CanvasHeight),
          saved->Iterations);
    } else {
      StartFromView(
          ViewForSize(saved->View, saved->Width, saved->Height, CanvasWidth, CanvasHeight),
          static_cast<int16_t>(std::min<int32_t>(saved->Iterations, 32767)));
    }
    DrawPalette = BuildDrawPalette();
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

  DrawPalette = BuildDrawPalette();
}

SaverWindow::SaverWindow(const EngineSetup& setup)
    : WindowObject(nullptr, "Quillfathom"), ZoomEngine(setup) {}

std::span<const MessageEntry> SaverWindow::MessageTable() const { return kSaverMessages; }

HWND SaverWindow::OwnerWindow() const { return Handle; }

void SaverWindow::DescribeClass(WindowClassAttributes& attributes) {
  WindowObject::DescribeClass(attributes);
  attributes.Icon = HCURSOR{};
  attributes.Background = GetStockObject(BLACK_BRUSH);
}

void SaverWindow::PrepareWindow() {
  WindowObject::PrepareWindow();
  const HDC screen = GetDC(HWND{});

  if (StartView()) {
    CurrentCanvas = MakeCanvas(screen, CanvasWidth, CanvasHeight, CurrentCanvasOldBitmap);
    if (Deep.Active()) {
      DrawDeepViewOnCanvas(CurrentCanvas, DrawPalette, CanvasWidth, Deep.Target, Deep.Limit);
    } else {
      DrawViewOnCanvas(CurrentCanvas, DrawPalette, CanvasWidth, TargetView, MaxIterations);
    }
  } else {
    DrawStartPicture(screen);
  }

  NextCanvas = MakeCanvas(screen, CanvasWidth, CanvasHeight, NextCanvasOldBitmap);
  const HPALETTE oldPalette = SelectPalette(NextCanvas, DrawPalette, FALSE);
  RealizePalette(NextCanvas);
  BitBlt(NextCanvas, 0, 0, CanvasWidth, CanvasHeight, CurrentCanvas, 0, 0, SRCCOPY);
  SelectPalette(NextCanvas, oldPalette, FALSE);
  // The first image is only on the canvases now; the zoom starts over from
  // this copy.
  KeepStartCanvas(*this, screen);

  StartZoom();
  ReleaseDC(HWND{}, screen);
}

void SaverWindow::DrawStartPicture(HDC screen) {
  const HDC picture = CreateCompatibleDC(screen);
  const HBITMAP pictureOldBitmap = SelectObject(picture, StartBitmap);

  CurrentCanvas = MakeCanvas(screen, CanvasWidth, CanvasHeight, CurrentCanvasOldBitmap);
  HPALETTE oldPalette = SelectPalette(CurrentCanvas, DrawPalette, FALSE);
  RealizePalette(CurrentCanvas);

  // A field of index 5 inside the default black pen's one-pixel outline.
  const HBRUSH field = CreateSolidBrush(kFieldColour);
  const HBRUSH oldBrush = SelectObject(CurrentCanvas, field);
  Rectangle(CurrentCanvas, 0, 0, CanvasWidth, CanvasHeight);
  SelectObject(CurrentCanvas, oldBrush);
  DeleteObject(field);

  const Placement at = StartPicturePlacement(CanvasWidth, CanvasHeight);
  StretchBlt(CurrentCanvas, at.x, at.y, at.w, at.h, picture, 0, 0, kPictureWidth,
             kPictureHeight, SRCCOPY);
  SelectPalette(CurrentCanvas, oldPalette, FALSE);

  // The start picture has done its work: released here, once.
  DeleteObject(SelectObject(picture, pictureOldBitmap));
  DeleteDC(picture);
  StartBitmap = HBITMAP{};
}

void SaverWindow::PaintWindow(HDC, PAINTSTRUCT&) {
  const HDC screen = GetDC(HWND{});
  const HPALETTE oldPalette = SelectPalette(screen, DrawPalette, FALSE);
  RealizePalette(screen);

  SelectObject(screen, GetStockObject(BLACK_BRUSH));
  Rectangle(screen, 0, 0, ScreenWidth, ScreenHeight);
  StretchSourceRect(screen);

  SetBkColor(screen, RGB(0, 0, 0));
  SetTextColor(screen, RGB(255, 255, 255));
  const char* title = Attr.Title ? Attr.Title : "";
  TextOut(screen, static_cast<int16_t>((ScreenWidth - CanvasWidth) / 2), 0, title,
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
  // The handles are cleared as they go, so that nothing is released twice.
  ReleaseCanvas(CurrentCanvas, CurrentCanvasOldBitmap);
  if (StartBitmap) {  // PrepareWindow never ran
    DeleteObject(StartBitmap);
    StartBitmap = HBITMAP{};
  }
  ReleaseCanvas(NextCanvas, NextCanvasOldBitmap);
  ReleaseCanvas(StartCanvas, StartCanvasOldBitmap);
  DeleteDrawPalette(DrawPalette);  // after the canvases

  while (ShowCursor(TRUE) < 0) {
  }
  WindowObject::Teardown(false);
  SetFocus(PreviousFocus);
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  if (releaseObject) delete this;
}

void SaverWindow::SaveView(Message& message) {
  if (message.WParam != VK_F5) return;
  MessageBeep(0);

  const std::string path = FirstFreeParamFile();
  WriteParamFile(path, ViewOnScreen(*this));

  const HDC screen = GetDC(HWND{});
  const HPALETTE displaced = SelectPalette(screen, DrawPalette, FALSE);
  RealizePalette(screen);
  SetBkColor(screen, RGB(0, 0, 0));
  SetTextColor(screen, RGB(255, 255, 255));
  const std::string text = "Coordinates have been saved as " + path;
  TextOut(screen, (ScreenWidth - CanvasWidth) / 2, (ScreenHeight + CanvasHeight) / 2 + 20,
          text.c_str(), static_cast<int>(text.size()));
  SelectPalette(screen, displaced, FALSE);
  ReleaseDC(HWND{}, screen);
}
