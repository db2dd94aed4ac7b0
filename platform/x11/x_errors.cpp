// Kept apart from the rest of the backend: Xlib's headers define names
// (Status, None, Bool) that the platform's own headers use.
#include "platform/x11/x_errors.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/framework/input.h"

namespace {

std::atomic<unsigned long> watchedWindow{0};
std::atomic<bool> watchedGone{false};
std::atomic<bool> reported{false};
std::atomic<bool> quiet{false};

bool IsWindowGoneError(unsigned char code) {
  return code == BadWindow || code == BadDrawable || code == BadMatch;
}

// Only reads the event and writes to stderr: no Xlib call, no allocation
// that could meet a lock held by the interrupted code.
int OnXError(Display*, XErrorEvent* error) {
  const unsigned long watched = watchedWindow.load();
  if (watched != 0 && error->resourceid == watched && IsWindowGoneError(error->error_code)) {
    watchedGone.store(true);
    InputTerminateRequest();
    return 0;
  }
  // A run on its way out meets the errors of whatever the host already
  // took away; they tell nothing.
  if (error->error_code == BadWindow || quiet.load() || InputTerminatePending() ||
      reported.exchange(true)) {
    return 0;
  }
  char line[160];
  const int length = std::snprintf(line, sizeof line,
                                   "quillfathom: X error %u (request %u.%u, resource 0x%lx)\n",
                                   error->error_code, error->request_code, error->minor_code,
                                   error->resourceid);
  if (length > 0) {
    const ssize_t ignored = write(STDERR_FILENO, line, static_cast<size_t>(length));
    (void)ignored;
  }
  return 0;
}

int OnLostConnection(Display*) {
  static const char line[] = "quillfathom: lost the connection to the X server\n";
  const ssize_t ignored = write(STDERR_FILENO, line, sizeof line - 1);
  (void)ignored;
  _exit(1);
}

}  // namespace

void TakeOverXErrors() { XSetErrorHandler(OnXError); }

void QuietXErrors() { quiet.store(true); }

void WatchXWindow(unsigned long window) {
  watchedGone.store(false);
  watchedWindow.store(window);
}

bool WatchedXWindowGone() { return watchedGone.load(); }

void EndRunOnLostXConnection() { XSetIOErrorHandler(OnLostConnection); }
