// The smooth presentation's frames (smooth_zoom.h).
#include "shell/smooth_zoom.h"

#include <algorithm>
#include <cmath>

#include "zoom/engine_canvases.h"

HalvingAxis CycleHalving(const ZoomEngine& engine, bool rows) {
  // The engine halves the view about its spot with the columns' half width
  // (width / 2) / 2 on both axes, the spot at (length - 1) / length of its
  // coordinate: see the pixel-rectangle rule in core/escape_time.cpp.
  const int32_t width = engine.CanvasWidth;
  const int32_t length = rows ? engine.CanvasHeight : width;
  const double spot = rows ? engine.Spot.y : engine.Spot.x;
  HalvingAxis axis;
  axis.Scale = 2.0 * (width / 2 / 2) / width;
  axis.Centre = spot * (length - 1) / length;
  axis.Middle = (length - 1) / 2.0;
  return axis;
}

double FixedPoint(const HalvingAxis& axis) { return axis.Map(0) / (1 - axis.Scale); }

AxisSampling SamplingAbout(const HalvingAxis& axis, double fixed, double progress) {
  const double step = std::pow(axis.Scale, progress);
  return {fixed * (1 - step), step};
}

AxisSampling SamplingAt(const HalvingAxis& axis, double progress) {
  return SamplingAbout(axis, FixedPoint(axis), progress);
}

AxisSampling ShownSampling(const HalvingAxis& axis, const HalvingAxis* before, double progress) {
  const double turn = progress * SmoothZoom::kTurnPart;
  if (!before || turn >= 1) return SamplingAt(axis, progress);
  // Its first and second derivatives 0 at both ends: the pan neither
  // bends nor jerks where the turn begins or ends.
  const double t = std::max(turn, 0.0);
  const double along = t * t * t * (t * (6 * t - 15) + 10);
  const double fixed = FixedPoint(*before) + (FixedPoint(axis) - FixedPoint(*before)) * along;
  return SamplingAbout(axis, fixed, progress);
}

double CycleProgress(const ZoomEngine& engine, double sinceStep) {
  const int32_t cycleSteps = (engine.CanvasWidth - 1) / 2;
  const int32_t done = engine.NextColumn / 2 - 1;
  if (cycleSteps <= 0 || done < 0) return 0.0;
  // Short of the next step: its image is not there yet.
  const double steps = done + std::clamp(sinceStep, -1.0, 0.99);
  return steps > 0 ? steps / cycleSteps : 0.0;
}

void SmoothZoom::BeforeSteps(const ZoomEngine& engine, int32_t steps) {
  if (engine.NextColumn + 2 * steps < engine.CanvasWidth || keptCycle_ == engine.ZoomCount) return;
  if (!kept_) {
    const HDC screen = GetDC(HWND{});
    kept_ = MakeCanvas(screen, engine.CanvasWidth, engine.CanvasHeight, keptDisplaced_);
    ReleaseDC(HWND{}, screen);
  }
  BitBlt(kept_, 0, 0, engine.CanvasWidth, engine.CanvasHeight, engine.CurrentCanvas, 0, 0,
         SRCCOPY);
  keptX_ = CycleHalving(engine, false);
  keptY_ = CycleHalving(engine, true);
  keptCycle_ = engine.ZoomCount;
}

void SmoothZoom::DrawFrame(const ZoomEngine& engine, HDC screen, double sinceStep) {
  const double progress = CycleProgress(engine, sinceStep);
  // Right after the kept cycle the zoom turns from its spot to the new one.
  const bool follows = keptCycle_ >= 0 && engine.ZoomCount == keptCycle_ + 1;
  const AxisSampling x =
      ShownSampling(CycleHalving(engine, false), follows ? &keptX_ : nullptr, progress);
  const AxisSampling y =
      ShownSampling(CycleHalving(engine, true), follows ? &keptY_ : nullptr, progress);
  const CanvasSampling now{engine.CurrentCanvas, x.Origin, x.Step, y.Origin, y.Step};
  const int left = engine.ScreenLeft + (engine.ScreenWidth - engine.CanvasWidth) / 2;
  const int top = engine.ScreenTop + (engine.ScreenHeight - engine.CanvasHeight) / 2;

  // The first steps of a cycle that follows the kept one go over from the
  // old image, enlarged on past its twofold, to the new one. A start-over
  // in between follows no cycle: its screen fades on its own.
  const double blend = progress * kBlendPart;
  if (follows && blend < 1) {
    const CanvasSampling old{kept_, keptX_.Map(x.Origin), x.Step * keptX_.Scale,
                             keptY_.Map(y.Origin), y.Step * keptY_.Scale};
    // Weight of the new image: none at the cycle's end itself, all of it
    // once the blend is over.
    const int weight = static_cast<int>(std::lround(256 * blend));
    StretchFiltered(screen, left, top, engine.CanvasWidth, engine.CanvasHeight, old, &now, weight);
    return;
  }
  StretchFiltered(screen, left, top, engine.CanvasWidth, engine.CanvasHeight, now);
}

void SmoothZoom::Release() {
  ReleaseCanvas(kept_, keptDisplaced_);
  keptCycle_ = -1;
}
