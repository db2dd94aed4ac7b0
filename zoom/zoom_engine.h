// The endless zoom: all of its state and the operations on it, before and
// without any window. The saver window (shell/saver_window.h) holds one,
// makes the canvases and the palette and hands both over; the tests and the
// benchmarks run it on canvases and a palette of their own.
//
// The plane arithmetic is the engine's through PlaneArithmetic: one of an
// ordered set (zoom/arithmetic_set.h), the exact 80-bit one first, unless a
// test plugs another in with UseArithmetic. The engine calls it per column
// and per list of pixels, never per pixel, and asks it, never its type,
// how to go on. What is the program's to decide (a message, the end of the
// run, a fade of the screen) the engine only reports (OnNoSpot,
// OnStartOver). ZoomStep, FindSpot and StartZoom are virtual so that a test
// can script a spot or watch a cycle's end; nothing per pixel is.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/canvas_side.h"
#include "core/deep_view.h"
#include "core/escape_time.h"
#include "core/plane_arithmetic.h"
#include "core/render_picture.h"
#include "platform/device/gdi.h"
#include "zoom/ahead_thread.h"
#include "zoom/arithmetic_set.h"
#include "zoom/count_peak.h"
#include "zoom/count_pool.h"

// Cycles whose limit follows the fixed schedule; tuning takes over after.
constexpr int16_t kScheduledCycles = 6;

// The first view {-4, 2, -3, 3} is the view of a square canvas. On any other
// canvas it belongs to the square of FirstSquareSide pixels in the canvas's
// middle, and the canvas shows it widened about its centre at that
// square's pixel step: the shorter side, but never more than kLargestSide,
// as the start picture drawn on that square is never enlarged more than on
// the largest square canvas (enlarged twofold, no pixel of it would differ
// from both its neighbours, and the spot finder would find none).
int16_t FirstSquareSide(int16_t width, int16_t height);

// Where the zoom starts, and starts over once 80 bits run out.
struct FirstZoomState {
  ViewRect View{-4, 2, -3, 3};
  int32_t Limit = 50;
  int16_t ZoomCount = 0;  // cycles deemed done: kScheduledCycles means tuning
  // A first view finer than 80 bits; View is then its nearest bounds.
  std::optional<DeepView> Deep;
};

class ZoomEngine {
 public:
  // The canvas and the screen the engine runs on and the drawing palette.
  // The canvas is Side x Side, or Side x Height with a Height; sides are
  // kSmallestSide or more, and the column buffers are sized by the canvas.
  struct EngineSetup {
    int16_t Side;
    int16_t ScreenWidth;
    int16_t ScreenHeight;
    HPALETTE DrawPalette;
    int16_t Height = 0;
  };

  // The sizes and the palette, and the first zoom state (first view, limit
  // 50, tuning on, no cycle yet, the whole canvas shown). On a canvas that
  // is not a square of up to kLargestSide the first view is widened about
  // its centre (FirstSquareSide), so that pixels stay square. The canvases are
  // the caller's business. Throws std::invalid_argument for a side below
  // kSmallestSide.
  explicit ZoomEngine(const EngineSetup& setup);
  ZoomEngine(const ZoomEngine&) = delete;
  ZoomEngine& operator=(const ZoomEngine&) = delete;
  virtual ~ZoomEngine() = default;

  // One idle slice: narrow and show SourceRect, compute column NextColumn at
  // its even rows, fill in the two columns before it, advance. SourceRect
  // narrows by a pixel a step across and, on a canvas that is not square,
  // by as many rows as keep its proportions.
  virtual void ZoomStep();
  // The same step without the frame, for a refresh of several steps whose
  // last one alone is seen.
  void StepWithoutFrame();
  // A step in two halves, ZoomStep being both: CountStep narrows
  // SourceRect and counts the column pass and the fill pass into the
  // engine's own buffers, calling nothing of the device, so that the
  // engines of several monitors can count at once on threads of their
  // own; DrawStep then shows the frame (with `showFrame`), puts the filled
  // columns on NextCanvas and advances, starting the next cycle after the
  // last column. A DrawStep without a CountStep before it does nothing.
  void CountStep();
  void DrawStep(bool showFrame);
  // A pixel of `canvas` that is not inside a uniform area: the centre if it
  // qualifies, else a random one of the central half. Writes `spot` only
  // when one is found; false after 1600 failed random points. Where the
  // arithmetic's spot follows the count peak and the column passes noted a
  // Peak, it is instead the qualifying pixel of the central half nearest
  // the Peak; with none there (nor at random, without a Peak), the pixel
  // on the edge of a wider band nearest it (or the centre).
  virtual bool FindSpot(HDC canvas, POINT& spot);
  // Begins a zoom cycle: promotes NextCanvas, sets the limit, picks the
  // spot, halves TargetView around it, computes column 0, pre-fills
  // NextCanvas. With no spot a zoom past the first arithmetic starts over;
  // else it stops (SpotNotFound) and reports OnNoSpot.
  virtual void StartZoom();

  // The arithmetic the engine counts with, and another one to count with
  // from now on in the exact one's place (the caller keeps it alive); it
  // starts at the target view.
  PlaneArithmetic& Arithmetic() const { return arithmetics_.Current(); }
  void UseArithmetic(PlaneArithmetic& arithmetic);

  // The zoom values the engine starts from, from FirstZoom: its cycle count
  // and limit, tuning on, its view both computed and shown, the whole
  // canvas on the screen.
  void SetFirstZoomState();
  // Makes `view` (the canvas's, square pixels) the first state with `limit`
  // kept within kLowestLimit ... kTuningLimit, as if the scheduled cycles
  // were done: the first cycle keeps that limit and tunes it. The first
  // image must show that view.
  void StartFromView(const ViewRect& view, int32_t limit);
  // The same for a view finer than 80 bits: the zoom counts with the
  // arithmetic of the set that takes such views up from the first cycle
  // on, the limit kept within kLowestLimit and the tuning's ceiling there.
  void StartFromDeepView(const DeepView& view, int32_t limit);
  // The view of a pixel rectangle of the canvas; row before
  // column. `result` may be `source`.
  void PixelRectToView(int16_t centreRow, int16_t centreColumn, int16_t width, int16_t height,
                       ViewRect source, ViewRect& result) const;
  // Raises MaxIterations from a walk down `column` below `row` (whose
  // count reached the limit); clears AutoTune.
  void TuneIterations(int32_t column, int32_t row, int32_t count);
  // The even rows of `column` into ColumnColors, each the index of its
  // count; with `tune`, a count at the limit while AutoTune is set first
  // tunes the limit, and the rows after it are counted under the new one.
  void CountColumn(int16_t column, bool tune);
  // The palette index of `count` under MaxIterations.
  BYTE ColorIndex(int32_t count) const { return PaletteIndex(count, MaxIterations); }
  // TargetView with its steps, as the arithmetic takes it; past 80 bits
  // with the arithmetic's own precise view of it.
  PixelGrid Target() const { return {TargetView, StepX, StepY, precise_}; }
  // The picture of TargetView at the canvas's size under `limit`, counted
  // by the engine's arithmetic.
  PictureJob TargetPicture(int32_t limit) const;
  // The frame: SourceRect of CurrentCanvas stretched onto the canvas-sized
  // rectangle centred on the engine's part of the screen, and cut at its
  // edges. `screen` has DrawPalette selected.
  void StretchSourceRect(HDC screen);

  // ---- state ----
  ViewRect TargetView{};   // the image being computed into NextCanvas
  ViewRect ShownView{};    // the image held in CurrentCanvas
  int16_t CanvasHeight = 0;
  int16_t CanvasWidth = 0;
  long double StepX = 0;   // plane units per column of TargetView
  long double StepY = 0;   // plane units per row of TargetView
  int16_t NextColumn = 0;
  POINT Spot{};            // SpotX, SpotY: the zoom target on CurrentCanvas
  int32_t MaxIterations = 0;
  BYTE AutoTune = 0;
  int16_t ZoomCount = 0;
  // Nothing but ZoomStep ever sets these; both start cleared, which only
  // decides on which of two calls a centred edge pair first moves.
  BYTE ShrinkPhaseX = 0;
  BYTE ShrinkPhaseY = 0;
  RECT SourceRect{};       // the part of CurrentCanvas on the screen
  int16_t ScreenWidth = 0;
  int16_t ScreenHeight = 0;
  // The top-left corner of the engine's part of the screen (its monitor's),
  // ScreenWidth x ScreenHeight from there.
  int16_t ScreenLeft = 0;
  int16_t ScreenTop = 0;
  // How far ahead of the program's clock the spot finder's seeding clock
  // runs (1000 k on the k-th monitor after the primary's), and how many
  // readings it has taken. At 0 it is the program's clock itself.
  uint32_t SeedOffset = 0;
  uint32_t SeedReadings = 0;
  HDC CurrentCanvas{};
  HDC NextCanvas{};
  HBITMAP CurrentCanvasOldBitmap{};
  HBITMAP NextCanvasOldBitmap{};
  // A copy of the first image as the owner drew it, for the zoom to start
  // over from once the arithmetic can no longer tell the next image's
  // pixels apart. Null when the engine runs without it: a start-over then
  // keeps the canvases as they are.
  HDC StartCanvas{};
  HBITMAP StartCanvasOldBitmap{};
  // Entry k is canvas row 2k, for every even row and one more. The entry
  // below the last computed row, which no column pass writes, stays 0: the
  // last row of an even side is copied where the left neighbour is 0 and
  // computed elsewhere.
  std::vector<BYTE> PrevColumnColors;
  std::vector<BYTE> ColumnColors;
  FirstZoomState FirstZoom{};
  // The drawing palette, the owner's: every canvas and screen drawn on has
  // it selected for the drawing and deselected after.
  HPALETTE DrawPalette{};
  // 1: where 80 bits end the zoom goes on with the deep arithmetic and
  // starts over only at the end of its range; 0: it starts over there. The
  // saver window sets it from the Deep setting.
  BYTE DeepMode = 0;
  // What the engine reports and its owner decides on: the zoom went back to
  // its first image (the screen may fade over to it), and the image held no
  // spot to zoom into, so the zoom cannot go on (the saver says so and
  // ends). From then on SpotNotFound is set and the steps do nothing.
  std::function<void()> OnStartOver;
  std::function<void()> OnNoSpot;
  bool SpotNotFound = false;
  // The highest count the deep column passes of the image being computed
  // found in its central half; cleared at each cycle's start.
  CountPeak Peak{};

 private:
  // FindSpot's search without a Peak: the centre, then up to 1600 random
  // points; false when none qualifies.
  bool SpotByChance(HDC canvas, POINT& spot);
  // The arithmetic's counts under MaxIterations, shared out over the count
  // pool where the arithmetic's are worth it (shared_counts.cpp).
  int32_t CountLine(const PixelGrid& grid, const PixelLine& line, bool stopAtLimit,
                    int32_t* counts);
  void CountPixels(const PixelGrid& grid, const PixelAt* pixels, int32_t n, int32_t* counts);
  // Makes the count pool, where the arithmetic shares its counts on this
  // canvas and there is more than one processor; once made it stays.
  void ShareCounts();
  void Step(bool showFrame);
  // TargetView and its steps from the arithmetic's grid.
  void SetTarget(const PixelGrid& grid);

  // Where the arithmetics work ahead when a second processor is free;
  // made before them, so that it outlives them.
  AheadThread ahead_;
  ArithmeticSet arithmetics_;
  // The arithmetic's precise view of TargetView, when it keeps one.
  const DeepView* precise_ = nullptr;
  std::unique_ptr<CountPool> pool_;
  // Scratch of the passes, sized with the canvas: the counts of a column
  // or of a fill pass, and the fill pass's pixels to count.
  std::vector<int32_t> counts_;
  std::vector<PixelAt> pending_;
  // The fill pass's two columns, X - 2 then X - 1, each of the rows the
  // pass writes, until DrawStep puts them on NextCanvas.
  std::vector<BYTE> staged_;
  bool counted_ = false;
};
