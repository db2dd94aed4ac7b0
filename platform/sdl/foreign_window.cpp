// The Xlib side of drawing into a foreign window: its geometry and the
// events that tell us it changed.
#include "platform/sdl/foreign_window.h"

#include <X11/Xlib.h>

#include <cstdio>

namespace {

// A window id that names no window must end in a message, not in Xlib's
// default handler, which ends the process.
int lastXError = 0;
// Xlib ignores the returned value; coming back at all is what lets the failed request end in an
// ordinary status.
int RememberXError(Display*, XErrorEvent* event) {
  lastXError = event->error_code;
  return 0;
}

}  // namespace

ForeignWindow::~ForeignWindow() { Close(); }

// Any earlier connection goes first, and the members are set only at the end, so a failed Open
// leaves the object closed.
bool ForeignWindow::Open(unsigned long windowId, bool root, std::string& error) {
  Close();
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    error = "cannot open the X display";
    return false;
  }
  const Window window = root ? DefaultRootWindow(display) : static_cast<Window>(windowId);

  // Errors of earlier requests are delivered to the handler they belong to before it is swapped.
  XSync(display, False);
  lastXError = 0;
  XErrorHandler previous = XSetErrorHandler(RememberXError);
  XWindowAttributes attributes{};
  const Status found = XGetWindowAttributes(display, window, &attributes);
  if (found && lastXError == 0) {
    // TakeEvents depends on these masks: the first brings ConfigureNotify and DestroyNotify, the
    // second Expose.
    XSelectInput(display, window, StructureNotifyMask | ExposureMask);
  }
  // XSelectInput is only queued, so its error could arrive after the old handler is back; waiting
  // here catches a window that vanished since its attributes were read.
  XSync(display, False);
  XSetErrorHandler(previous);

  if (!found || lastXError != 0) {
    char text[64];
    std::snprintf(text, sizeof text, "no X window 0x%lx", static_cast<unsigned long>(window));
    error = text;
    XCloseDisplay(display);
    return false;
  }
  display_ = display;
  id_ = window;
  width_ = attributes.width;
  height_ = attributes.height;
  return true;
}

// Clearing the pointer makes a second call do nothing, which Open and the destructor rely on.
void ForeignWindow::Close() {
  if (display_) XCloseDisplay(static_cast<Display*>(display_));
  display_ = nullptr;
}

// Empties the queue without waiting and folds it into flags: three Expose events give one Exposed.
ForeignWindow::Changes ForeignWindow::TakeEvents() {
  Changes changes;
  Display* display = static_cast<Display*>(display_);
  if (!display) return changes;
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    switch (event.type) {
      case ConfigureNotify:
        // A mere move also sends ConfigureNotify, so only a size other than the stored one counts
        // as a resize.
        if (event.xconfigure.window == id_ &&
            (event.xconfigure.width != width_ || event.xconfigure.height != height_)) {
          width_ = event.xconfigure.width;
          height_ = event.xconfigure.height;
          changes.Resized = true;
        }
        break;
      case Expose:
        changes.Exposed = true;
        break;
      case DestroyNotify:
        if (event.xdestroywindow.window == id_) changes.Destroyed = true;
        break;
      default:
        break;
    }
  }
  return changes;
}
