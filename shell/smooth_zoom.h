// The smooth presentation of the zoom (the Smooth setting): what the screen
// shows of the engine's canvases, nothing else. The stepped zoom narrows the
// shown part by a pixel a step, so its speed doubles through a cycle and
// its last frames are 2x2 blocks; here the shown part shrinks by the same
// factor every step, from the whole canvas to the part the next image
// shows, read from the canvas with a filter, and after a cycle's end the
// old image, enlarged on, gives way to the new one in a short blend in
// linear light while the zoom turns smoothly from the old spot to the new
// one. The engine, its canvases and what F5 saves are untouched.
#pragma once

#include <cstdint>

#include "platform/device/filtered_stretch.h"
#include "zoom/zoom_engine.h"

// One axis of a cycle's halving: canvas coordinate q of the next image
// shows what coordinate Centre + (q - Middle) * Scale of the current one
// shows (pixel centres at whole numbers), as the engine's halving of the
// view around its spot maps them.
struct HalvingAxis {
  double Centre = 0;
  double Middle = 0;
  double Scale = 0.5;

  double Map(double q) const { return Centre + (q - Middle) * Scale; }
};

// The halving of the cycle `engine` is in, along x (columns) or y (rows).
HalvingAxis CycleHalving(const ZoomEngine& engine, bool rows);

// Where screen coordinate d (from the canvas's edge) reads the current
// canvas along one axis at `progress` (0 ... 1) of the cycle: the map about
// the halving's fixed point with the scale Scale^progress, so that each
// step of a cycle zooms by the same factor and progress 1 is the next
// image's whole canvas.
struct AxisSampling {
  double Origin;
  double Step;
};
AxisSampling SamplingAt(const HalvingAxis& axis, double progress);

// The same about another fixed point: screen coordinate d reads
// fixed + (d - fixed) * Scale^progress, inside the canvas for any fixed
// point inside it, and the whole canvas at progress 0 whatever the point.
AxisSampling SamplingAbout(const HalvingAxis& axis, double fixed, double progress);
// The point a cycle's zoom closes in on (q = Map(q)): the same number in
// the coordinates of the canvas before and after the halving.
double FixedPoint(const HalvingAxis& axis);

// What the screen shows of the current canvas at `progress` of the cycle
// along one axis. Right after a cycle's end (`before`: the axis of the
// cycle that ended) the zoom turns from the old cycle's fixed point to the
// new one's over the first quarter of the cycle, smoothly, so the pan keeps
// its direction at the end itself and then bends to the new spot; the rate
// of the zoom is the cycle's own throughout. Otherwise SamplingAt.
AxisSampling ShownSampling(const HalvingAxis& axis, const HalvingAxis* before, double progress);

// How far through its cycle `engine` is, 0 at a cycle's start: the steps
// done of the (CanvasWidth - 1) / 2 a cycle takes, and `sinceStep` of the
// next one's time (kept within the step before and the next, and within
// the cycle's start).
double CycleProgress(const ZoomEngine& engine, double sinceStep = 0);

class SmoothZoom {
 public:
  SmoothZoom() = default;
  SmoothZoom(const SmoothZoom&) = delete;
  SmoothZoom& operator=(const SmoothZoom&) = delete;
  ~SmoothZoom() { Release(); }

  // Before a refresh runs up to `steps` steps: when they may end the
  // cycle, the shown image is kept for the blend after it.
  void BeforeSteps(const ZoomEngine& engine, int32_t steps);
  // The frame of `engine` onto `screen` (DrawPalette selected), where the
  // stepped zoom's StretchSourceRect would draw: as it stands, or
  // `sinceStep` steps' time after its last step (refreshes faster than the
  // steps show the motion between them).
  void DrawFrame(const ZoomEngine& engine, HDC screen, double sinceStep = 0);
  // Gives the kept image's canvas back (before the palette goes).
  void Release();

  // The part of a cycle the blend after its end takes, and the turn of
  // the zoom to the new spot (ShownSampling).
  static constexpr int kBlendPart = 8;
  static constexpr int kTurnPart = 4;

 private:
  HDC kept_{};
  HBITMAP keptDisplaced_{};
  HalvingAxis keptX_, keptY_;
  // The cycle count of the engine while kept_ was its shown image; -1: none.
  int32_t keptCycle_ = -1;
};
