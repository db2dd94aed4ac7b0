// Xinerama's monitors, asked once on a connection of the moment, or again
// and again on one kept for watching them change.
#include "platform/x11/x_monitors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>

#include <time.h>

namespace {

// Reads the monitors' areas from Xinerama, once or repeatedly. MonitorsOf does the asking for both
// paths: XineramaMonitors opens and closes a connection around it, while a MonitorWatch holds one
// from Start to Stop and compares each answer with the list it kept. An inactive extension gives
// an empty list.
std::vector<MonitorArea> MonitorsOf(Display* display) {
  std::vector<MonitorArea> monitors;
  int eventBase = 0, errorBase = 0, count = 0;
  if (XineramaQueryExtension(display, &eventBase, &errorBase) && XineramaIsActive(display)) {
    if (XineramaScreenInfo* screens = XineramaQueryScreens(display, &count)) {
      for (int i = 0; i < count; ++i) {
        monitors.push_back({screens[i].x_org, screens[i].y_org, screens[i].width,
                            screens[i].height});
      }
      // The reply array is Xlib's allocation, handed to the caller, so it is freed once its areas
      // are copied.
      XFree(screens);
    }
  }
  return monitors;
}

bool Same(const MonitorArea& a, const MonitorArea& b) {
  return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height;
}

unsigned long NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<unsigned long>(now.tv_sec) * 1000 +
         static_cast<unsigned long>(now.tv_nsec / 1000000);
}

constexpr unsigned long kLookEveryMs = 1000;

}  // namespace

std::vector<MonitorArea> XineramaMonitors() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return {};
  std::vector<MonitorArea> monitors = MonitorsOf(display);
  XCloseDisplay(display);
  return monitors;
}

MonitorWatch::~MonitorWatch() { Stop(); }

void MonitorWatch::Start(const std::vector<MonitorArea>& monitors) {
  Stop();
  display_ = XOpenDisplay(nullptr);
  seen_ = monitors;
  lookedAt_ = NowMs();
}

bool MonitorWatch::Changed(std::vector<MonitorArea>& monitors) {
  if (!display_) return false;
  const unsigned long now = NowMs();
  // At lookedAt_ 5000 a call at 5999 gives 999 and returns; 6000 looks again. The unsigned
  // difference stays right if the count wraps.
  if (now - lookedAt_ < kLookEveryMs) return false;
  lookedAt_ = now;
  std::vector<MonitorArea> found = MonitorsOf(static_cast<Display*>(display_));
  // None found is a server between two layouts, or without Xinerama now:
  // the layout seen stays.
  if (found.empty()) return false;
  bool same = found.size() == seen_.size();
  // Order counts: the same areas listed differently are a change. Equal sizes, checked first, keep
  // seen_[i] in range.
  for (size_t i = 0; same && i < found.size(); ++i) same = Same(found[i], seen_[i]);
  if (same) return false;
  seen_ = found;
  monitors = found;
  return true;
}

void MonitorWatch::Stop() {
  if (display_) XCloseDisplay(static_cast<Display*>(display_));
  // Null makes a second Stop harmless, as when the destructor follows one, and makes Changed
  // answer false.
  display_ = nullptr;
}
