// The full-screen saver window: a window of the framework that holds a zoom
// for each monitor it covers (monitor_zoom.h), the primary's first. It takes
// the run's settings, loads the start picture, makes the drawing palette
// and the canvases and hands them to the zooms, paints the frame, ends on
// mouse movement, saves the view on F5, re-lays the zooms when the display's
// monitors change, and gives everything back in its Teardown.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/framework/window.h"
#include "shell/monitor_threads.h"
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

  // ---- message methods (WM_MOUSEMOVE, WM_KEYDOWN, WM_DISPLAYCHANGE) ----
  void MouseMoved(Message& message);
  void SaveView(Message& message);  // acts on F5 only
  // The screen or its monitors changed: each monitor gets its zoom again
  // (ReLay), and the pointer's place then is where the moves count from.
  void DisplayChanged(Message& message);

  // The first zoom cycle of every monitor, begun by PrepareWindow, and one
  // refresh of the zoom: each monitor's engine runs as many of its steps
  // as the canvas's width wants a refresh (zoom/zoom_pace.h), the monitors
  // counting each step at once on threads of their own where there are
  // processors for them (the refresh's time shared among them where there
  // are not), then drawing it one after the other.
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
  // One refresh's steps of every monitor, within `workSeconds` each, their
  // counts on threads of their own when `apart`.
  void RefreshZooms(double workSeconds, bool apart);
  // Whether the next refresh's monitors count on threads of their own:
  // more than one monitor on more than one processor, and counts that
  // took long enough in the last round to be worth the threads (made when
  // first needed).
  bool CountsApart();
  // The engine's reports wired to the saver, and the zoom's first image
  // (`picture` holds the start picture).
  void PrepareZoom(MonitorZoom& zoom, HDC screen, HDC picture, const RunSettings& settings);
  // The zooms laid out on the display's monitors as they are now: a
  // monitor of the size it had keeps its zoom where it now stands; one of
  // another size gets canvases by the side rule on its new size, its zoom
  // going on from the view it showed; a new monitor gets a new zoom (seed
  // + 1000 k), and the zooms of monitors gone are given back.
  void ReLay();

  RunSettings settings_;
  // Where the start picture was found: a monitor that comes later loads it
  // again for its first image.
  std::string startPicturePath_;
  std::vector<MonitorZoom> zooms_;
  // The zoom F5 saves: the one of the monitor the pointer was last on.
  size_t pointerZoom_ = 0;
  // A thread for each monitor's counting but the one the program's own
  // thread does; gone with the zooms it counts for (ReLay, Teardown).
  std::unique_ptr<MonitorThreads> counting_;
  // The processor time the last round's counts took, all monitors'.
  double countSeconds_ = 0;
};
