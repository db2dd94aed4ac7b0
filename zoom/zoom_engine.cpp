// The engine's setup, the first zoom state it starts from, and the mapping
// of canvas pixels to the plane.
#include "zoom/zoom_engine.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/services/workers.h"

// Builds an engine ready for its first cycle and puts it back to its first state on demand. The
// constructor rejects sides that are too small, fits the first view to the canvas shape, sizes the
// column buffers and ends in SetFirstZoomState. That method copies FirstZoom into the working
// state and restarts the arithmetic, so StartFromView and StartFromDeepView only rewrite FirstZoom
// and call it again.
int16_t FirstSquareSide(int16_t width, int16_t height) {
  const int16_t shorter = width < height ? width : height;
  if (width == height && width <= kLargestSide) return width;
  return shorter < kLargestSide ? shorter : kLargestSide;
}

ZoomEngine::ZoomEngine(const EngineSetup& setup) {
  const int16_t height = setup.Height ? setup.Height : setup.Side;
  if (setup.Side < kSmallestSide || height < kSmallestSide) {
    throw std::invalid_argument("a zoom canvas needs sides of 2 or more, not " +
                                std::to_string(setup.Side) + " x " + std::to_string(height));
  }
  CanvasWidth = setup.Side;
  CanvasHeight = height;
  const int16_t square = FirstSquareSide(CanvasWidth, CanvasHeight);
  if (CanvasWidth != square || CanvasHeight != square) {
    // Each axis widened about its centre to the square's pixel step.
    ViewRect& v = FirstZoom.View;
    const long double toX = static_cast<long double>(CanvasWidth - 1) / (square - 1);
    const long double toY = static_cast<long double>(CanvasHeight - 1) / (square - 1);
    const long double centreX = v.XLow / 2 + v.XHigh / 2;
    const long double centreY = v.YLow / 2 + v.YHigh / 2;
    const long double halfX = (v.XHigh / 2 - v.XLow / 2) * toX;
    const long double halfY = (v.YHigh / 2 - v.YLow / 2) * toY;
    v = {centreX - halfX, centreX + halfX, centreY - halfY, centreY + halfY};
  }
  ScreenWidth = setup.ScreenWidth;
  ScreenHeight = setup.ScreenHeight;
  DrawPalette = setup.DrawPalette;
  const size_t entries = static_cast<size_t>(CanvasHeight + 1) / 2 + 1;
  ColumnColors.assign(entries, 0);
  PrevColumnColors.assign(entries, 0);
  // A fill pass computes at most three pixels per entry.
  counts_.assign(3 * entries, 0);
  pending_.assign(3 * entries, PixelAt{});
  // On one processor the slices of the steps leave it to the counts.
  if (ProcessorCount() > 1) arithmetics_.WorkAheadOn(&ahead_);
  // Two columns of every row the fill pass writes, one below the last.
  staged_.assign(2 * 2 * entries, 0);
  SetFirstZoomState();
}

void ZoomEngine::UseArithmetic(PlaneArithmetic& arithmetic) {
  arithmetics_.ReplaceFirst(arithmetic, Target());
  precise_ = nullptr;
  ShareCounts();
}

void ZoomEngine::SetTarget(const PixelGrid& grid) {
  TargetView = grid.View;
  StepX = grid.StepX;
  StepY = grid.StepY;
  precise_ = grid.Precise;
}

PictureJob ZoomEngine::TargetPicture(int32_t limit) const {
  const int32_t w = CanvasWidth, h = CanvasHeight;
  PictureJob job{TargetView, w, h, w, h, limit, &Arithmetic()};
  if (precise_) job.CountedGrid = Target();
  return job;
}

void ZoomEngine::SetFirstZoomState() {
  NextColumn = 0;
  AutoTune = 1;
  MaxIterations = FirstZoom.Limit;
  ZoomCount = FirstZoom.ZoomCount;
  TargetView = FirstZoom.View;
  ShownView = TargetView;
  SourceRect = {0, 0, CanvasWidth, CanvasHeight};
  // The first image is drawn whole, not by the column passes.
  Peak = {};
  PixelGrid grid;
  if (FirstZoom.Deep &&
      arithmetics_.StartAt(*FirstZoom.Deep, CanvasWidth, CanvasHeight, FirstZoom.Limit, grid)) {
    ShareCounts();
    StepX = grid.StepX;
    StepY = grid.StepY;
    precise_ = grid.Precise;
    return;
  }
  // A start-over goes back to the first arithmetic, at the first view.
  precise_ = nullptr;
  arithmetics_.BackToFirst(GridOfView(TargetView, CanvasWidth, CanvasHeight));
  ShareCounts();
}

void ZoomEngine::StartFromView(const ViewRect& view, int32_t limit) {
  // Stored as given: the constructor's widening is not repeated.
  FirstZoom.View = view;
  FirstZoom.Limit = limit < kLowestLimit ? kLowestLimit : limit > kTuningLimit ? kTuningLimit : limit;
  FirstZoom.ZoomCount = kScheduledCycles;
  SetFirstZoomState();
}

void ZoomEngine::StartFromDeepView(const DeepView& view, int32_t limit) {
  const int32_t ceiling = arithmetics_.TuningCeilingAt(view);
  FirstZoom.View = NearestViewRect(view);
  FirstZoom.Deep = view;
  FirstZoom.Limit = std::clamp<int32_t>(limit, kLowestLimit, ceiling);
  FirstZoom.ZoomCount = kScheduledCycles;
  SetFirstZoomState();
}

// `source` is a copy, so writing `result` cannot disturb it when both name the same view.
void ZoomEngine::PixelRectToView(int16_t centreRow, int16_t centreColumn, int16_t width,
                                 int16_t height, ViewRect source, ViewRect& result) const {
  PixelRectToViewOn(CanvasWidth, CanvasHeight, centreRow, centreColumn, width, height, source,
                    result);
}
