// The full-screen saver window: a window of the framework that holds and runs
// the zoom engine. It reads the side setting, loads the start picture, makes the
// drawing palette and the canvases and hands them to the engine, paints the
// frame, ends on mouse movement, saves the view on F5, and gives everything
// back in its Teardown.
#pragma once

#include <memory>
#include <span>

#include "platform/framework/window.h"
#include "zoom/zoom_engine.h"
#include "zoom/zoom_pace.h"

class SaverWindow : public WindowObject {
 public:
  // The saver's own constructor: hides the cursor, reads the side setting,
  // finds and loads the start picture and builds DrawPalette.
  SaverWindow(WindowObject* parent, const char* title);
  // A given engine inside the window type, without INI, cursor, start
  // picture or window: canvases and palette are the caller's business.
  explicit SaverWindow(std::unique_ptr<ZoomEngine> engine);

  // ---- overridden framework operations and hooks ----
  void Teardown(bool releaseObject) override;
  std::span<const MessageEntry> MessageTable() const override;
  void DescribeClass(WindowClassAttributes& attributes) override;
  void PrepareWindow() override;
  void PaintWindow(HDC paintDC, PAINTSTRUCT& paintInfo) override;

  // ---- message methods (WM_MOUSEMOVE, WM_KEYDOWN) ----
  void MouseMoved(Message& message);
  void SaveView(Message& message);  // acts on F5 only

  // The first zoom cycle, begun by PrepareWindow, and one refresh of the
  // zoom: the engine's StartZoom, and as many of its steps as the canvas's
  // width wants a refresh (zoom/zoom_pace.h).
  virtual void StartZoom();
  virtual void ZoomStep();

  ZoomEngine& Engine() const { return *engine_; }

  // CurrentCanvas made and given the start picture on its field; the
  // picture is released.
  void DrawStartPicture(HDC screen);

  // ---- the window's own state ----
  POINT StartCursor{};  // screen coordinates
  HBITMAP StartBitmap{};
  HWND PreviousFocus{};
  // The canvas is the whole screen (side setting -1).
  bool WholeScreen = false;

 private:
  std::unique_ptr<ZoomEngine> engine_;
  RefreshPace pace_;
};
