// How many zoom steps one refresh of the screen runs. A cycle takes
// (width - 1) / 2 steps; at one step a refresh a 1000-pixel canvas zooms
// twofold in about 8 s at 60 Hz, and a wider canvas would take longer in
// proportion. So a wider one runs as many steps a refresh as keep about that
// pace, while they fit the refresh; the steps are the same whatever their
// pace, so nothing saved depends on it.
#pragma once

#include <cstdint>

#include "zoom/zoom_engine.h"

// Steps of a cycle that one refresh's step is paced for: a 1000-pixel
// canvas's 499, rounded.
constexpr int32_t kPacedCycleSteps = 500;
// The part of a 60 Hz refresh the steps of one may take before another is
// left for the next refresh.
constexpr double kRefreshWorkSeconds = 0.012;

// The steps a refresh wants on a canvas `width` wide: 1 up to 1249 pixels,
// 2 at 1920, 4 at 3840.
int32_t StepsPerRefresh(int16_t width);

// The steps of each refresh, timed to judge whether another one fits. A
// step before the last runs only while the time taken so far, that step
// and the last one (each as long as the step before took) stay below the
// refresh's work time, and only when it does not end a cycle (the next
// cycle's start is left to the last step); the last always runs.
class RefreshPace {
 public:
  // One refresh: up to `steps` steps of `engine`, the last with its frame
  // (without it when `lastFrame` is false: the caller draws its own).
  // Returns the steps run.
  int32_t Run(ZoomEngine& engine, int32_t steps, double workSeconds, bool lastFrame = true);

  // The same refresh a step at a time, for an engine whose steps are
  // counted apart from their drawing: Begin, then while Going: LastStep
  // (before the step is counted) and Stepped (once it is drawn).
  void Begin(int32_t steps);
  bool Going() const { return going_; }
  // Whether the step about to run is the refresh's last, within
  // `workSeconds`; asked once a step.
  bool LastStep(const ZoomEngine& engine, double workSeconds);
  void Stepped();

 private:
  double stepSeconds_ = 0;
  int32_t steps_ = 0;
  int32_t run_ = 0;
  double start_ = 0;
  double now_ = 0;
  bool last_ = false;
  bool going_ = false;
};
