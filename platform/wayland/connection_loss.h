// What a lost Wayland connection means to the run: one line and status 1,
// at once. Nothing can be shown or asked any more, and the tear-down would
// only talk to a socket nobody reads.
#pragma once

#include <thread>

struct wl_display;

// Whether the connection has failed (a protocol error or a closed socket),
// as opposed to being merely idle.
bool WaylandConnectionBroken(wl_display* display);
[[noreturn]] void ExitOnLostWaylandConnection();

// Ends the run as above when the compositor hangs up, whatever the program
// is doing meanwhile: a long first picture, or a library's own wait that
// never gives up (SDL waits for a window's first configure forever).
class WaylandConnectionWatch {
 public:
  WaylandConnectionWatch() = default;
  WaylandConnectionWatch(const WaylandConnectionWatch&) = delete;
  WaylandConnectionWatch& operator=(const WaylandConnectionWatch&) = delete;
  ~WaylandConnectionWatch() { Stop(); }

  void Start(wl_display* display);
  void Stop();

 private:
  std::thread thread_;
  int wake_[2] = {-1, -1};
};
