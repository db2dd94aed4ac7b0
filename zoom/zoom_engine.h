// The endless zoom: all of its state and the operations on it, before and
// without any window. The saver window (shell/saver_window.h) derives from
// it, makes the canvases and the palette, and hands both over; the tests and
// the benchmarks run it on canvases and a palette of their own.
//
// The fields stand in the order the saver has always kept them. The five
// operations are always called as virtual functions on `this`, so a subclass
// can replace any one of them (count EscapeCount calls, script counts, ...).
// While EscapeCount is this class's own, the passes run its arithmetic two
// points at a time instead; an override is called for every count.
#pragma once

#include <cstdint>
#include <optional>

#include "core/escape_time.h"
#include "platform/device/gdi.h"
#include "zoom/deep_zoom.h"

// Entries of each column buffer: the even rows 0 ... 1000 of the largest side.
constexpr int kColumnEntries = 501;
// The range tuning keeps the iteration limit in.
constexpr int16_t kLowestLimit = 50;
constexpr int16_t kTuningLimit = 1000;
// Cycles whose limit follows the fixed schedule; tuning takes over after.
constexpr int16_t kScheduledCycles = 6;

// Where the zoom starts, and starts over once 80 bits run out.
struct FirstZoomState {
  ViewRect View{-4, 2, -3, 3};
  int16_t Limit = 50;
  int16_t ZoomCount = 0;  // cycles deemed done: kScheduledCycles means tuning
  // A first view finer than 80 bits, and its limit; View is then its
  // nearest bounds.
  std::optional<DeepView> Deep;
  int32_t DeepLimit = 0;
};

class ZoomEngine {
 public:
  // What the engine needs to run on its own, without INI, cursor, start
  // picture or window: used by the tests and the benchmarks. Side is 2 ...
  // 1000, as the saver's constructor makes it: the steps divide by side - 1
  // and the column buffers hold the even rows of 1000 at most.
  struct EngineSetup {
    int16_t Side;
    int16_t ScreenWidth;
    int16_t ScreenHeight;
    HPALETTE DrawPalette;
  };

  // Nothing set: the owner fills in the sizes and calls SetFirstZoomState.
  ZoomEngine() = default;
  // The sizes and the palette, and the zoom fields the saver's constructor
  // sets (first view, limit 50, tuning on, no cycle yet, the whole canvas
  // shown). The canvases are the caller's business.
  explicit ZoomEngine(const EngineSetup& setup);
  ZoomEngine(const ZoomEngine&) = delete;
  ZoomEngine& operator=(const ZoomEngine&) = delete;
  virtual ~ZoomEngine() = default;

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

  // The window that owns the spot finder's message box: none here; the
  // saver window gives its own.
  virtual HWND OwnerWindow() const;

  // ---- non-virtual operations ----
  // The zoom values both constructors start from, once the canvas size is
  // known, from FirstZoom: its cycle count and limit, tuning on, its view
  // both computed and shown, the whole canvas on the screen.
  void SetFirstZoomState();
  // Makes `view` (the canvas's, square pixels) the first state with `limit`
  // kept within kLowestLimit ... kTuningLimit, as if the scheduled cycles
  // were done: the first cycle keeps that limit and tunes it. The first
  // image must show that view.
  void StartFromView(const ViewRect& view, int16_t limit);
  // The same for a view finer than 80 bits: the zoom is deep from its first
  // cycle on; the limit is kept within kLowestLimit and the ceiling there.
  void StartFromDeepView(const DeepView& view, int32_t limit);
  // The view of a pixel rectangle of the canvas; row before
  // column. `result` may be `source`.
  void PixelRectToView(int16_t centreRow, int16_t centreColumn, int16_t width, int16_t height,
                       ViewRect source, ViewRect& result) const;
  // Raises MaxIterations from a walk down the column below `point` (whose
  // count reached the limit); clears AutoTune. Overwrites point.Im.
  void TuneIterations(ComplexPoint& point, int16_t row, int16_t count);
  // The even rows of the column at `re` into ColumnColors, each the index of
  // its count; with `tune`, a count at the limit while AutoTune is set first
  // tunes the limit, and the rows after it are counted under the new one.
  void CountColumn(long double re, bool tune);
  // CountColumn with the deep arithmetic, by the column's number.
  void CountDeepColumn(int16_t column, bool tune);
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
  HDC CurrentCanvas{};
  HDC NextCanvas{};
  HBITMAP CurrentCanvasOldBitmap{};
  HBITMAP NextCanvasOldBitmap{};
  // A copy of the first image as PrepareWindow drew it, for the zoom to
  // start over from once 80 bits no longer tell the next image's pixels
  // apart. Null when the engine runs without it: a start-over then keeps the
  // canvases as they are.
  HDC StartCanvas{};
  HBITMAP StartCanvasOldBitmap{};
  // Entry k is canvas row 2k. The entry below the last computed row, which
  // no column pass writes, stays 0: the last row of an even side is copied
  // where the left neighbour is 0 and computed elsewhere.
  BYTE PrevColumnColors[kColumnEntries]{};
  BYTE ColumnColors[kColumnEntries]{};
  FirstZoomState FirstZoom{};
  // The drawing palette, the owner's: every canvas and screen drawn on has
  // it selected for the drawing and deselected after.
  HPALETTE DrawPalette{};
  // 1: where 80 bits end the zoom goes on with the deep arithmetic, and only
  // the end of the long double range starts it over; 0: it starts over
  // there. The saver window sets it from the Deep setting.
  BYTE DeepMode = 0;
  DeepZoom Deep;
  // Set by FindSpot in deep mode when it found nothing: the zoom starts
  // over instead of ending.
  bool SpotMissing = false;
};
