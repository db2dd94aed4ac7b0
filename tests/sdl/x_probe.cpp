// x_probe: what the display tests need of the X server without a screen
// shot tool: read a pixel, wait for one to take a colour, or make a plain
// window to be drawn into as XScreenSaver would.
//
//   x_probe pixel X Y [WINDOW]
//   x_probe wait-pixel X Y RRGGBB TIMEOUT_MS [WINDOW]
//   x_probe window WIDTH HEIGHT [vroot]
//                                    (prints the id, lives until killed;
//                                    vroot marks it as XScreenSaver marks
//                                    the window that stands in for the root)
//   x_probe close WINDOW             (asks it to close, as a window manager)
//   x_probe grab OUT.png [WINDOW]    (the whole window as it is now)
//   x_probe match GRAB.png SHOT.png...
//                                    (prints the first shot with exactly the
//                                    grab's pixels; status 1 when none has)
//   x_probe same-area A.png X,Y,W,H B.png X,Y
//                                    (status 0 when that rectangle of A has
//                                    the pixels of the one at X,Y of B, 1
//                                    when not: two monitors of one grab)
//   x_probe bounds RRGGBB [WINDOW]   (prints "LEFT TOP RIGHT BOTTOM COUNT" of
//                                    the pixels of that colour; 1 for none;
//                                    !RRGGBB: of those of any other colour)
//   x_probe term-destroy PID WINDOW  (SIGTERM to PID, then at once destroys
//                                    WINDOW, as XScreenSaver ends a hack)
//   x_probe root-colour RRGGBB       (the root window's background, so that
//                                    what no window covers shows)
//   x_probe monitors WxH+X+Y...      (RandR monitors, the first the primary
//                                    in place of the screen's own, and in
//                                    place of those an earlier probe set;
//                                    prints "ready" and lives until killed,
//                                    as a server without other clients
//                                    forgets them with the client)
//   x_probe wm-requests              (prints "ready", then each full-screen
//                                    request a client sends the window
//                                    manager: "monitors WINDOW T B L R" for
//                                    _NET_WM_FULLSCREEN_MONITORS and
//                                    "fullscreen WINDOW" for a
//                                    _NET_WM_STATE that adds the full-screen
//                                    state; lives until killed)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "tests/support/png_image.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: x_probe pixel X Y [WINDOW] | wait-pixel X Y RRGGBB TIMEOUT_MS [WINDOW] |"
               " window WIDTH HEIGHT [vroot] | close WINDOW | grab OUT.png [WINDOW] |"
               " match GRAB.png SHOT.png... | same-area A.png X,Y,W,H B.png X,Y |"
               " bounds RRGGBB [WINDOW] | term-destroy PID WINDOW |"
               " root-colour RRGGBB | monitors WxH+X+Y... | wm-requests\n");
  return 2;
}

int ignoredError = 0;
int IgnoreError(Display*, XErrorEvent* event) {
  ignoredError = event->error_code;
  return 0;
}

// A pixel of the image as 0xRRGGBB.
unsigned long ToRgb(const XImage* image, unsigned long pixel) {
  const unsigned long r = (pixel & image->red_mask) >> __builtin_ctzl(image->red_mask);
  const unsigned long g = (pixel & image->green_mask) >> __builtin_ctzl(image->green_mask);
  const unsigned long b = (pixel & image->blue_mask) >> __builtin_ctzl(image->blue_mask);
  return (r << 16) | (g << 8) | b;
}

// The pixel as 0xRRGGBB, or -1 when it cannot be read.
long ReadPixel(Display* display, Window window, int x, int y) {
  ignoredError = 0;
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  XSync(display, False);
  if (!image || ignoredError) {
    if (image) XDestroyImage(image);
    return -1;
  }
  const unsigned long rgb = ToRgb(image, XGetPixel(image, 0, 0));
  XDestroyImage(image);
  return static_cast<long>(rgb);
}

Window WindowArgument(Display* display, int argc, char** argv, int index) {
  return index < argc ? std::strtoul(argv[index], nullptr, 0) : DefaultRootWindow(display);
}

int MakeWindow(Display* display, int width, int height, bool virtualRoot) {
  const int screen = DefaultScreen(display);
  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, width, height,
                                      0, BlackPixel(display, screen), BlackPixel(display, screen));
  // Placed where it was asked for, with no manager to move it.
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  XChangeWindowAttributes(display, window, CWOverrideRedirect, &attributes);
  if (virtualRoot) {
    const Atom marker = XInternAtom(display, "__SWM_VROOT", False);
    XChangeProperty(display, window, marker, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&window), 1);
  }
  XSelectInput(display, window, StructureNotifyMask);
  XMapWindow(display, window);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify) break;
  }
  std::printf("0x%lx\n", window);
  std::fflush(stdout);
  // The window lives as long as this connection; reading it also ends the
  // probe (through Xlib's I/O error exit) when the server goes away, even
  // if whoever started the probe forgot it.
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
  }
}

int Grab(Display* display, Window window, const char* path) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return 1;
  ignoredError = 0;
  XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height,
                            AllPlanes, ZPixmap);
  XSync(display, False);
  if (!image || ignoredError) return 1;
  RgbImage rgb;
  rgb.width = attributes.width;
  rgb.height = attributes.height;
  rgb.bytes.reserve(static_cast<size_t>(rgb.width) * rgb.height * 3);
  for (int y = 0; y < rgb.height; ++y) {
    for (int x = 0; x < rgb.width; ++x) {
      const unsigned long pixel = ToRgb(image, XGetPixel(image, x, y));
      rgb.bytes.push_back(static_cast<uint8_t>(pixel >> 16));
      rgb.bytes.push_back(static_cast<uint8_t>(pixel >> 8));
      rgb.bytes.push_back(static_cast<uint8_t>(pixel));
    }
  }
  XDestroyImage(image);
  return WritePng(path, rgb) ? 0 : 1;
}

// Where the pixels of one colour lie, as a box around them all.
int Bounds(Display* display, Window window, unsigned long wanted, bool other) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return 2;
  ignoredError = 0;
  XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height,
                            AllPlanes, ZPixmap);
  XSync(display, False);
  if (!image || ignoredError) return 2;
  int left = attributes.width, top = attributes.height, right = -1, bottom = -1;
  long count = 0;
  for (int y = 0; y < attributes.height; ++y) {
    for (int x = 0; x < attributes.width; ++x) {
      if ((ToRgb(image, XGetPixel(image, x, y)) == wanted) == other) continue;
      ++count;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  XDestroyImage(image);
  if (count == 0) return 1;
  std::printf("%d %d %d %d %ld\n", left, top, right, bottom, count);
  return 0;
}

// Which shot the grab shows; without one, how near the nearest came.
int Match(int count, char** paths) {
  RgbImage grab;
  if (!ReadPng(paths[0], grab)) {
    std::fprintf(stderr, "x_probe: cannot read %s\n", paths[0]);
    return 2;
  }
  size_t fewest = SIZE_MAX;
  const char* nearest = "";
  for (int i = 1; i < count; ++i) {
    RgbImage shot;
    if (!ReadPng(paths[i], shot) || shot.width != grab.width ||
        shot.height != grab.height) {
      continue;
    }
    size_t differ = 0;
    for (size_t p = 0; p < grab.bytes.size(); p += 3) {
      differ += std::memcmp(&grab.bytes[p], &shot.bytes[p], 3) != 0;
    }
    if (differ == 0) {
      std::printf("%s\n", paths[i]);
      return 0;
    }
    if (differ < fewest) {
      fewest = differ;
      nearest = paths[i];
    }
  }
  std::fprintf(stderr, "x_probe: %s matches no shot; nearest %s, %zu pixels differ\n", paths[0],
               nearest, fewest);
  return 1;
}

// What a window manager sends when the user closes a window.
int RequestClose(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  ignoredError = 0;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  return ignoredError ? 1 : 0;
}

int SetMonitors(Display* display, int count, char** areas) {
  const Window root = DefaultRootWindow(display);
  XRRScreenResources* resources = XRRGetScreenResources(display, root);
  if (!resources || resources->noutput < 1) return 1;
  // Monitors set before (by a probe that has ended, while other clients
  // kept the server from resetting) give way to these.
  int before = 0;
  if (XRRMonitorInfo* old = XRRGetMonitors(display, root, False, &before)) {
    for (int i = 0; i < before; ++i) {
      char* name = XGetAtomName(display, old[i].name);
      if (name && !std::strncmp(name, "probe-", 6)) XRRDeleteMonitor(display, root, old[i].name);
      if (name) XFree(name);
    }
    XRRFreeMonitors(old);
  }
  for (int i = 0; i < count; ++i) {
    int w = 0, h = 0, x = 0, y = 0;
    if (std::sscanf(areas[i], "%dx%d+%d+%d", &w, &h, &x, &y) != 4) return Usage();
    XRRMonitorInfo* monitor = XRRAllocateMonitor(display, i == 0 ? 1 : 0);
    char name[32];
    std::snprintf(name, sizeof name, "probe-%d", i);
    monitor->name = XInternAtom(display, name, False);
    monitor->primary = i == 0;
    monitor->x = x;
    monitor->y = y;
    monitor->width = w;
    monitor->height = h;
    monitor->mwidth = w / 4;
    monitor->mheight = h / 4;
    // The screen's one output goes to the first monitor, and with it the
    // monitor the server made of that output.
    if (i == 0) monitor->outputs[0] = resources->outputs[0];
    XRRSetMonitor(display, root, monitor);
    XRRFreeMonitors(monitor);
  }
  XRRFreeScreenResources(resources);
  XSync(display, False);
  if (ignoredError) return 1;
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
  }
}

// What a window manager hears of the full-screen requests: the root's
// substructure notifications carry the client messages sent to it.
int WatchWmRequests(Display* display) {
  const Window root = DefaultRootWindow(display);
  const Atom monitors = XInternAtom(display, "_NET_WM_FULLSCREEN_MONITORS", False);
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != ClientMessage) continue;
    const XClientMessageEvent& m = event.xclient;
    if (m.message_type == monitors) {
      std::printf("monitors 0x%lx %ld %ld %ld %ld\n", m.window, m.data.l[0], m.data.l[1],
                  m.data.l[2], m.data.l[3]);
    } else if (m.message_type == state && m.data.l[0] == 1 &&
               (static_cast<Atom>(m.data.l[1]) == fullscreen ||
                static_cast<Atom>(m.data.l[2]) == fullscreen)) {
      std::printf("fullscreen 0x%lx\n", m.window);
    }
    std::fflush(stdout);
  }
}

// Whether a rectangle of one picture is another's, pixel for pixel.
int SameArea(char** args) {
  int x = 0, y = 0, width = 0, height = 0, bx = 0, by = 0;
  if (std::sscanf(args[1], "%d,%d,%d,%d", &x, &y, &width, &height) != 4 ||
      std::sscanf(args[3], "%d,%d", &bx, &by) != 2 || width <= 0 || height <= 0) {
    return Usage();
  }
  RgbImage a, b;
  for (int i : {0, 2}) {
    if (!ReadPng(args[i], i == 0 ? a : b)) {
      std::fprintf(stderr, "x_probe: cannot read %s\n", args[i]);
      return 2;
    }
  }
  auto inside = [&](const RgbImage& image, int left, int top) {
    return left >= 0 && top >= 0 && left + width <= image.width && top + height <= image.height;
  };
  if (!inside(a, x, y) || !inside(b, bx, by)) {
    std::fprintf(stderr, "x_probe: the rectangle is not inside both pictures\n");
    return 2;
  }
  for (int row = 0; row < height; ++row) {
    const size_t from = (static_cast<size_t>(y + row) * a.width + x) * 3;
    const size_t to = (static_cast<size_t>(by + row) * b.width + bx) * 3;
    if (std::memcmp(&a.bytes[from], &b.bytes[to], static_cast<size_t>(width) * 3) != 0) return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  if (!std::strcmp(argv[1], "match") && argc >= 4) return Match(argc - 2, argv + 2);
  if (!std::strcmp(argv[1], "same-area") && argc == 6) return SameArea(argv + 2);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "x_probe: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreError);
  const char* command = argv[1];

  if (!std::strcmp(command, "window") && (argc == 4 || argc == 5)) {
    const bool virtualRoot = argc == 5 && !std::strcmp(argv[4], "vroot");
    if (argc == 5 && !virtualRoot) return Usage();
    return MakeWindow(display, std::atoi(argv[2]), std::atoi(argv[3]), virtualRoot);
  }
  if (!std::strcmp(command, "close") && argc == 3) {
    return RequestClose(display, std::strtoul(argv[2], nullptr, 0));
  }
  if (!std::strcmp(command, "grab") && (argc == 3 || argc == 4)) {
    return Grab(display, WindowArgument(display, argc, argv, 3), argv[2]);
  }
  if (!std::strcmp(command, "bounds") && (argc == 3 || argc == 4)) {
    const bool other = argv[2][0] == '!';
    return Bounds(display, WindowArgument(display, argc, argv, 3),
                  std::strtoul(argv[2] + (other ? 1 : 0), nullptr, 16), other);
  }
  if (!std::strcmp(command, "term-destroy") && argc == 4) {
    // The connection is open before the signal goes, so nothing lies
    // between the two.
    if (kill(std::atoi(argv[2]), SIGTERM) != 0) return 1;
    XDestroyWindow(display, std::strtoul(argv[3], nullptr, 0));
    XSync(display, False);
    return ignoredError ? 1 : 0;
  }
  if (!std::strcmp(command, "root-colour") && argc == 3) {
    const Window root = DefaultRootWindow(display);
    XSetWindowBackground(display, root, std::strtoul(argv[2], nullptr, 16));
    XClearWindow(display, root);
    XSync(display, False);
    return ignoredError ? 1 : 0;
  }
  if (!std::strcmp(command, "wm-requests") && argc == 2) return WatchWmRequests(display);
  if (!std::strcmp(command, "monitors") && argc >= 3) return SetMonitors(display, argc - 2, argv + 2);
  if (!std::strcmp(command, "pixel") && (argc == 4 || argc == 5)) {
    const long pixel = ReadPixel(display, WindowArgument(display, argc, argv, 4),
                                 std::atoi(argv[2]), std::atoi(argv[3]));
    if (pixel < 0) return 1;
    std::printf("%06lX\n", pixel);
    return 0;
  }
  if (!std::strcmp(command, "wait-pixel") && (argc == 6 || argc == 7)) {
    const int x = std::atoi(argv[2]);
    const int y = std::atoi(argv[3]);
    const long wanted = std::strtol(argv[4], nullptr, 16);
    const Window window = WindowArgument(display, argc, argv, 6);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atoi(argv[5]));
    long pixel = -1;
    for (;;) {
      pixel = ReadPixel(display, window, x, y);
      if (pixel == wanted) return 0;
      if (std::chrono::steady_clock::now() >= deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::fprintf(stderr, "x_probe: pixel %d,%d is %06lX, not %06lX\n", x, y, pixel, wanted);
    return 1;
  }
  return Usage();
}
