// The record of the last refreshes shown (screen_refresh.h).
#include "platform/device/screen_refresh.h"

namespace {

struct Refreshes {
  double last = 0;
  double period = 0;
};

Refreshes& TheRefreshes() {
  static Refreshes refreshes;
  return refreshes;
}

}  // namespace

void NoteScreenRefresh(double seconds) {
  Refreshes& r = TheRefreshes();
  // A last time of 0 stands for no refresh yet, so the first call leaves the period at 0; calls at
  // 2.0 and 2.5 then give 0.5.
  if (r.last > 0) r.period = seconds - r.last;
  r.last = seconds;
}

double LastScreenRefresh() { return TheRefreshes().last; }

double ScreenRefreshPeriod() { return TheRefreshes().period; }

void ForgetScreenRefreshes() { TheRefreshes() = Refreshes{}; }
