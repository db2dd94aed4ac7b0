// The Xlib side of drawing into a foreign window: its geometry and the
// events that tell us it changed.
#include "platform/x11/foreign_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// A window id that names no window must end in a message, not in Xlib's
// default handler, which ends the process.
int lastXError = 0;
int RememberXError(Display*, XErrorEvent* event) {
  lastXError = event->error_code;
  return 0;
}

// XSCREENSAVER_WINDOW as XScreenSaver writes it (decimal or 0x hex), or 0.
Window EnvironmentWindow() {
  const char* text = std::getenv("XSCREENSAVER_WINDOW");
  if (!text || !*text || *text == '-' || *text == '+') return 0;
  char* end = nullptr;
  errno = 0;
  const unsigned long id = std::strtoul(text, &end, 0);
  return (errno == 0 && *end == '\0') ? static_cast<Window>(id) : 0;
}

// A window of XScreenSaver (or of a virtual-desktop window manager) that
// stands in for the root: a child of the root carrying __SWM_VROOT.
Window MarkedVirtualRoot(Display* display, Window root) {
  const Atom marker = XInternAtom(display, "__SWM_VROOT", False);
  Window rootReturn = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  Window found = 0;
  if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count)) return 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, children[i], marker, 0, 1, False, XA_WINDOW, &type, &format,
                           &items, &left, &data) == Success &&
        type == XA_WINDOW && format == 32 && items == 1 && data) {
      found = *reinterpret_cast<Window*>(data);
    }
    if (data) XFree(data);
  }
  if (children) XFree(children);
  return found;
}

Window VirtualRoot(Display* display) {
  if (Window window = EnvironmentWindow()) return window;
  const Window root = DefaultRootWindow(display);
  if (Window window = MarkedVirtualRoot(display, root)) return window;
  return root;
}

}  // namespace

ForeignWindow::~ForeignWindow() { Close(); }

bool ForeignWindow::Open(unsigned long windowId, bool root, std::string& error) {
  Close();
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    error = "cannot open the X display";
    return false;
  }
  XSync(display, False);
  lastXError = 0;
  XErrorHandler previous = XSetErrorHandler(RememberXError);
  const Window window = root ? VirtualRoot(display) : static_cast<Window>(windowId);
  XWindowAttributes attributes{};
  const Status found = XGetWindowAttributes(display, window, &attributes);
  if (found && lastXError == 0) {
    XSelectInput(display, window, StructureNotifyMask | ExposureMask);
  }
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

void ForeignWindow::Close() {
  if (display_) XCloseDisplay(static_cast<Display*>(display_));
  display_ = nullptr;
}

ForeignWindow::Changes ForeignWindow::TakeEvents() {
  Changes changes;
  Display* display = static_cast<Display*>(display_);
  if (!display) return changes;
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    switch (event.type) {
      case ConfigureNotify:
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
