// The full-screen saver window and all state of the endless zoom.
//
// The fields stand in the order the saver has always kept them; the zoom
// engine (zoom/) works on them before any platform window exists, the shell
// (shell/saver_window.cpp) makes, paints and ends the window, and the F5
// handler (export/save_view.cpp) reads the view on the screen.
//
// The five operations the type adds come after the framework's in the table
// and are always called as virtual functions on `this`, so a test subclass
// can replace any one of them (count EscapeCount calls, script counts, ...).
// While EscapeCount is this class's own, the passes run its arithmetic two
// points at a time instead; an override is called for every count.
#pragma once

#include <cstdint>
#include <span>

#include "core/escape_time.h"
#include "platform/device/gdi.h"
#include "platform/framework/window.h"

// Entries of each column buffer: the even rows 0 ... 1000 of the largest side.
constexpr int kColumnEntries = 501;

class SaverWindow : public WindowObject {
 public:
  // What the engine needs to run on its own, without INI, cursor, start
  // picture or palette: used by the tests and the benchmarks. Side is 2 ...
  // 1000, as the saver's constructor makes it: the steps divide by side - 1
  // and the column buffers hold the even rows of 1000 at most.
  struct EngineSetup {
    int16_t Side;
    int16_t ScreenWidth;
    int16_t ScreenHeight;
  };

  // The saver's own constructor: hides the cursor, reads the side setting,
  // finds and loads the start picture and builds DrawPalette.
  SaverWindow(WindowObject* parent, const char* title);
  // The zoom engine alone: the sizes, and the zoom fields the saver's
  // constructor sets (first view, limit 50, tuning on, no cycle yet, the
  // whole canvas shown). Canvases and palette are the caller's business.
  explicit SaverWindow(const EngineSetup& setup);

  // ---- overridden framework operations and hooks ----
  void Teardown(bool releaseObject) override;
  std::span<const MessageEntry> MessageTable() const override;
  void DescribeClass(WindowClassAttributes& attributes) override;
  void PrepareWindow() override;
  void PaintWindow(HDC paintDC, PAINTSTRUCT& paintInfo) override;

  // ---- message methods (WM_MOUSEMOVE, WM_KEYDOWN) ----
  void MouseMoved(Message& message);
  void SaveView(Message& message);  // acts on F5 only

  // ---- the operations this type adds, in table order ----
  // One idle slice: narrow and show SourceRect, compute column NextColumn at
  // its even rows, fill in the two columns before it, advance.
  virtual void ZoomStep();
  // The escape-time count of `point` under MaxIterations.
  virtual int16_t EscapeCount(ComplexPoint point);
  // The palette index of `count`, judged against MaxIterations.
  virtual int32_t ColorIndex(int16_t count);
  // A pixel of `canvas` that is not inside a uniform area: the centre if it
  // qualifies, else a random one of the central half. Writes `spot` only
  // when one is found; ends the program after 1600 failed random points.
  virtual void FindSpot(HDC canvas, POINT& spot);
  // Begins a zoom cycle: promotes NextCanvas, sets the limit, picks the
  // spot, halves TargetView around it, computes column 0, pre-fills
  // NextCanvas.
  virtual void StartZoom();

  // ---- non-virtual operations ----
  // The zoom values both constructors start from, once the canvas size is
  // known: no cycle yet, limit 50, tuning on, the first view (-4, 2, -3, 3)
  // both computed and shown, the whole canvas on the screen.
  void SetFirstZoomState();
  // The view of a pixel rectangle of this window's canvas; row before
  // column. `result` may be `source`.
  void PixelRectToView(int16_t centreRow, int16_t centreColumn, int16_t width, int16_t height,
                       ViewRect source, ViewRect& result);
  // Raises MaxIterations from a walk down the column below `point` (whose
  // count reached the limit); clears AutoTune. Overwrites point.Im.
  void TuneIterations(ComplexPoint& point, int16_t row, int16_t count);
  // The even rows of the column at `re` into ColumnColors, each the index of
  // its count; with `tune`, a count at the limit while AutoTune is set first
  // tunes the limit, and the rows after it are counted under the new one.
  void CountColumn(long double re, bool tune);
  // True while EscapeCount is this class's own. Only then may the passes
  // count two points in one loop of the core's: an override must see every
  // count, so with one each point goes through the table on its own.
  bool UsesOwnEscapeCount();
  // The frame: SourceRect of CurrentCanvas stretched onto the canvas-sized
  // rectangle centred on the screen. `screen` has DrawPalette selected.
  void StretchSourceRect(HDC screen);

  // ---- state, in its fixed order ----
  ViewRect TargetView{};   // the image being computed into NextCanvas
  ViewRect ShownView{};    // the image held in CurrentCanvas
  int16_t CanvasHeight = 0;
  int16_t CanvasWidth = 0;
  long double StepX = 0;   // plane units per column of TargetView
  long double StepY = 0;   // plane units per row of TargetView
  int16_t NextColumn = 0;
  POINT Spot{};            // SpotX, SpotY: the zoom target on CurrentCanvas
  int16_t MaxIterations = 0;
  BYTE AutoTune = 0;
  int16_t ZoomCount = 0;
  // Nothing but ZoomStep ever sets these; both start cleared, which only
  // decides on which of two calls a centred edge pair first moves.
  BYTE ShrinkPhaseX = 0;
  BYTE ShrinkPhaseY = 0;
  RECT SourceRect{};       // the part of CurrentCanvas on the screen
  int16_t ScreenWidth = 0;
  int16_t ScreenHeight = 0;
  POINT StartCursor{};     // screen coordinates
  HDC CurrentCanvas{};
  HDC NextCanvas{};
  HBITMAP StartBitmap{};
  HBITMAP CurrentCanvasOldBitmap{};
  HBITMAP NextCanvasOldBitmap{};
  // A copy of the first image as PrepareWindow drew it, for the zoom to
  // start over from once 80 bits no longer tell the next image's pixels
  // apart. Null when the engine runs without it: a start-over then keeps the
  // canvases as they are.
  HDC StartCanvas{};
  HBITMAP StartCanvasOldBitmap{};
  HWND PreviousFocus{};
  // Entry k is canvas row 2k. The entry below the last computed row, which
  // no column pass writes, stays 0: the last row of an even side is copied
  // where the left neighbour is 0 and computed elsewhere.
  BYTE PrevColumnColors[kColumnEntries]{};
  BYTE ColumnColors[kColumnEntries]{};
};
