// The full-screen saver window: a window of the framework that holds a zoom
// for each monitor it covers (monitor_zoom.h), the primary's first. It takes
// the run's settings, loads the start picture, makes the drawing palette
// and the canvases and hands them to the zooms, paints the frame, ends on
// mouse movement, saves the view on F5, and gives everything back in its
// Teardown.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/framework/window.h"
#include "shell/monitor_zoom.h"
#include "shell/run_settings.h"
#include "zoom/zoom_engine.h"

class SaverWindow : public WindowObject {
 public:
  // The saver's own constructor: hides the cursor, takes the run's
  // settings and the display's monitors (the primary alone unless the
  // settings ask for every monitor), finds and loads the start picture and
  // builds DrawPalette.
  SaverWindow(WindowObject* parent, const char* title, const RunSettings& settings);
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

  // The first zoom cycle of every monitor, begun by PrepareWindow, and one
  // refresh of the zoom: each monitor's engine runs as many of its steps
  // as the canvas's width wants a refresh (zoom/zoom_pace.h), the refresh's
  // time shared among them.
  virtual void StartZoom();
  virtual void ZoomStep();

  // The primary's engine, and every monitor's zoom.
  ZoomEngine& Engine() const { return zooms_.front().Engine(); }
  const std::vector<MonitorZoom>& Zooms() const { return zooms_; }

  // ---- the window's own state ----
  POINT StartCursor{};  // screen coordinates
  HBITMAP StartBitmap{};
  HWND PreviousFocus{};

 private:
  // The zoom whose monitor the cursor is on, when it is on one.
  void NoteCursorMonitor(POINT cursor);

  RunSettings settings_;
  std::vector<MonitorZoom> zooms_;
  // The zoom F5 saves: the one of the monitor the pointer was last on.
  size_t pointerZoom_ = 0;
};
