// Both requests are client messages to the root window, which the window
// manager takes as its redirect of the root's substructure.
#include "platform/x11/x_fullscreen.h"

#include <X11/Xlib.h>

namespace {

void SendToManager(Display* display, Window window, Atom type, const long (&data)[5]) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  for (int i = 0; i < 5; ++i) event.xclient.data.l[i] = data[i];
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

}  // namespace

void AskFullScreenAcross(unsigned long window, const std::vector<MonitorArea>& monitors) {
  if (monitors.empty()) return;
  // The monitors whose top, bottom, left and right edges are the window's.
  size_t top = 0, bottom = 0, left = 0, right = 0;
  for (size_t i = 0; i < monitors.size(); ++i) {
    const MonitorArea& m = monitors[i];
    if (m.Y < monitors[top].Y) top = i;
    if (m.Y + m.Height > monitors[bottom].Y + monitors[bottom].Height) bottom = i;
    if (m.X < monitors[left].X) left = i;
    if (m.X + m.Width > monitors[right].X + monitors[right].Width) right = i;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  // The source indication 1: an application's own request.
  const Window target = static_cast<Window>(window);
  SendToManager(display, target, XInternAtom(display, "_NET_WM_FULLSCREEN_MONITORS", False),
                {static_cast<long>(top), static_cast<long>(bottom), static_cast<long>(left),
                 static_cast<long>(right), 1});
  constexpr long kAdd = 1;
  SendToManager(display, target, XInternAtom(display, "_NET_WM_STATE", False),
                {kAdd, static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False)),
                 0, 1, 0});
  XCloseDisplay(display);
}
