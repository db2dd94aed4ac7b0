// A view of the main cardioid for the pass benchmarks: every count runs to
// the limit, and a cycle is kept from ending on its all-black image.
#pragma once

#include "zoom/zoom_engine.h"

// Sets up the first column pair of a cycle whose view lies in the main
// cardioid, counted under `limit` without tuning.
inline void ViewAllInside(ZoomEngine& w, int16_t limit) {
  w.TargetView = {-0.1L, 0.1L, -0.1L, 0.1L};
  w.StepX = (w.TargetView.XHigh - w.TargetView.XLow) / (w.CanvasWidth - 1);
  w.StepY = (w.TargetView.YHigh - w.TargetView.YLow) / (w.CanvasHeight - 1);
  w.MaxIterations = limit;
  w.AutoTune = 0;
  w.Spot = {static_cast<int16_t>(w.CanvasWidth / 2), static_cast<int16_t>(w.CanvasHeight / 2)};
  w.NextColumn = 2;
}

// Before a step: back to the first column pair before the cycle would end,
// as its end would look for a spot on a black image.
inline void StayInCycle(ZoomEngine& w) {
  if (w.NextColumn >= w.CanvasWidth - 4) {
    w.NextColumn = 2;
    w.SourceRect = {0, 0, w.CanvasWidth, w.CanvasHeight};
  }
}
