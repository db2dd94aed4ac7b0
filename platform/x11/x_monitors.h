// The monitors of an X display as the Xinerama extension reports them: on
// a server with RandR that is its monitors (the primary first), on a
// server of several screens joined by Xinerama its screens. SDL sees only
// RandR's outputs, which on such a server is one display the size of all.
#pragma once

#include <vector>

struct MonitorArea {
  int X = 0, Y = 0, Width = 0, Height = 0;
};

// The monitors of the display SDL was given (DISPLAY), primary first, on a
// connection of its own; empty when there is no Xinerama to ask.
std::vector<MonitorArea> XineramaMonitors();

// The display's monitors as they change during a run: a mode, an output
// that comes or goes, RandR monitors set anew. Not every such change brings
// an event (RandR monitors set by a client bring none), so the monitors are
// asked again, on a connection kept open for it, at most once a second:
// one round trip.
class MonitorWatch {
 public:
  MonitorWatch() = default;
  ~MonitorWatch();
  MonitorWatch(const MonitorWatch&) = delete;
  MonitorWatch& operator=(const MonitorWatch&) = delete;

  // Starts watching from `monitors` (as XineramaMonitors gave them).
  void Start(const std::vector<MonitorArea>& monitors);
  // True, with the new list in `monitors`, when the monitors differ from
  // those last seen; asked every refresh, it looks once a second.
  bool Changed(std::vector<MonitorArea>& monitors);
  void Stop();

 private:
  void* display_ = nullptr;  // the watch's own X connection
  std::vector<MonitorArea> seen_;
  unsigned long lookedAt_ = 0;  // milliseconds, on the monotonic clock
};
