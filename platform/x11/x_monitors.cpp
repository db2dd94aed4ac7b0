/*
 * Asks Xinerama over a short-lived connection and copies each screen's origin and size, in the
 * server's order, before freeing the reply and closing the connection.
 */
#include "platform/x11/x_monitors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>

std::vector<MonitorArea> XineramaMonitors() {
  std::vector<MonitorArea> monitors;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return monitors;
  int eventBase = 0, errorBase = 0, count = 0;
  // The extension can be present yet inactive; the list then stays empty.
  if (XineramaQueryExtension(display, &eventBase, &errorBase) && XineramaIsActive(display)) {
    if (XineramaScreenInfo* screens = XineramaQueryScreens(display, &count)) {
      for (int i = 0; i < count; ++i) {
        monitors.push_back({screens[i].x_org, screens[i].y_org, screens[i].width,
                            screens[i].height});
      }
      XFree(screens);
    }
  }
  XCloseDisplay(display);
  return monitors;
}
