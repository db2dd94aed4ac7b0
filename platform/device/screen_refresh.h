// When the screen was last shown: the time of the refresh a backend last
// presented, on the zoom's clock (framework/step_clock.h), so that what the
// screen shows can be placed in time between two zoom steps.
#pragma once

// A present has shown the screen at `seconds`.
void NoteScreenRefresh(double seconds);
// The time of the last refresh shown; 0 before the first.
double LastScreenRefresh();
// The time between the last two refreshes shown; 0 before the second.
double ScreenRefreshPeriod();
// Forgets them (the device's reset).
void ForgetScreenRefreshes();
