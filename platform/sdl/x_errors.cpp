// Kept apart from the rest of the backend: Xlib's headers define names
// (Status, None, Bool) that the platform's own headers use.
#include "platform/sdl/x_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {

bool installed = false;
XErrorHandler previousHandler = nullptr;

int DropWakeupErrors(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

void IgnoreWakeupsToGoneWindows() {
  if (installed) return;
  installed = true;
  previousHandler = XSetErrorHandler(DropWakeupErrors);
}
