// The zoom's pace: 60 steps a second by the clock, whatever the display's
// refresh rate. Vsync and frame callbacks only say when a backend may
// present; how many steps a refresh shows is decided here, the same way on
// every backend:
// - at 60 Hz each refresh takes one step, as the refreshes come;
// - above it a refresh takes a step only when the next sixtieth of a second
//   has come, and between them the saver waits for it;
// - below it a refresh may take two;
// - headless, where nothing paces the run, each call is one step and one
//   sixtieth of a second of the zoom's time, so a script's `wait:N` is N
//   steps.
// A step is due at the sixtieth nearest to when it is asked for: calls that
// follow a 60 Hz display's refreshes, late by whatever the present took,
// land on one step each, clear of the half-sixtieth where jitter could make
// one refresh take none and the next two.
#pragma once

#include <cstdint>

constexpr double kZoomStepsPerSecond = 60;
// A refresh never takes more steps than this; a zoom held up longer (a slow
// cycle start, a compositor that showed nothing for a while) goes on from
// where it is instead of racing to catch up.
constexpr int kMostStepsPerRefresh = 2;

class StepClock {
 public:
  // The steps due at `now` (seconds on one monotonic clock), counted as
  // taken. The first call starts the clock and takes one.
  int Take(double now);
  // When the next step falls due.
  double NextDue() const;
  // When step `index` (0 the first taken) was due: what the zoom's motion
  // between two steps is timed by.
  double DueAt(int64_t index) const;
  int64_t Taken() const { return taken_; }
  bool Started() const { return started_; }

 private:
  bool started_ = false;
  double origin_ = 0;  // when step 0 was due
  int64_t taken_ = 0;
};

// ---- the run's clock ----
// The steps the saver runs at its next idle moment, counted as taken: by the
// clock on a display that paces its presents, 1 headless (or with no display).
int TakeDueZoomSteps();
// When the last step taken was due, on the zoom's clock (headless: now).
double LastZoomStepDue();
// Sleeps until the next step falls due (at most a sixtieth of a second);
// returns at once headless.
void WaitForZoomStep();
// The zoom's clock, in seconds: the monotonic clock's on a display,
// headless one sixtieth for each step taken.
double ZoomSeconds();
// A backend has just presented a refresh: its time, for the screen layer
// (screen_refresh.h).
void RefreshPresented();
// Starts the run's clock over (the platform's reset).
void ResetStepClock();
