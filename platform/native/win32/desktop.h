// The windows of the Win32 backend as plain calls: the saver's own window
// (a popup over the whole virtual screen, or a child of a host's window for
// a preview), a window per shown dialog, what happens to them as events,
// presentation of the screen's pixels with SetDIBitsToDevice, pacing, the
// cursor and message boxes. Windows are numbered: 0 is the saver's own,
// dialogs have numbers from 1 up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DesktopRect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct DesktopEvent {
  // DisplayChanged: the system says the monitors changed (their modes,
  // their number, their places or the own window's density): they are
  // to be enumerated again.
  enum Kind { KeyDown, KeyUp, MouseMove, ButtonDown, ButtonUp, Close, Exposed, Gone, DensityChanged,
              DisplayChanged };
  Kind What = Exposed;
  int Window = 0;
  int Key = 0;        // KeyDown, KeyUp: the virtual-key code
  bool Alt = false;
  // MouseMove, ButtonDown/Up: in the window's client area; for a dialog's
  // window in virtual-screen coordinates (it may be moving under them).
  int X = 0, Y = 0;
  int Button = 0;     // 0 left, 1 right, 2 middle
  int Dpi = 0;        // DensityChanged: the dots per inch of the window's new monitor
};

// The primary monitor, in virtual-screen coordinates.
DesktopRect PrimaryMonitor();
// The whole virtual screen (every monitor).
DesktopRect VirtualScreen();
// Every monitor in virtual-screen coordinates (in real pixels, each at its
// own density), the primary first, then in the order the system lists them.
std::vector<DesktopRect> DesktopMonitors();
// The primary monitor's dots per inch, as the user's scaling sets it (the
// program is aware of each monitor's, by its manifest).
int PrimaryDotsPerInch();

// The saver's own window, hidden until ShowOwnWindow: a topmost popup over
// `place` (virtual-screen coordinates), black but for the screen, which it
// shows at `screenOrigin` (client coordinates).
bool OpenOwnWindow(const DesktopRect& place, int screenOriginX, int screenOriginY,
                   std::string& error);
void ShowOwnWindow();
// The own window moved and sized to `place`, the screen shown at
// `screenOrigin` in it, all of it painted again; it stays topmost.
void PlaceOwnWindow(const DesktopRect& place, int screenOriginX, int screenOriginY);
// A child of `parent` covering its client area (a preview), shown at once;
// `width` and `height` say its size. False when `parent` is no window.
bool OpenChildWindow(uint64_t parent, int& width, int& height, std::string& error);
// False once the child's parent (or the child itself) is gone.
bool ChildAlive();

// A borderless window for a dialog (which draws its own frame) at `place` (screen coordinates), above
// the other dialogs' windows, owned by `owner` (0: none) when it is the
// first. Returns its number, 0 on failure.
int OpenDialogWindow(const DesktopRect& place, const std::string& utf8Title, uint64_t owner,
                     std::string& error);
void MoveDialogWindow(int window, const DesktopRect& place);
void CloseDialogWindow(int window);
void RaiseDialogWindow(int window);

// Copies `areas` of the screen (`pixels`, 0x00RRGGBB, `screenWidth` a row)
// to window `window`, whose client 0,0 shows the screen's `sourceX`,
// `sourceY`... (a dialog's window shows its part of the screen).
void PresentAreas(int window, const uint32_t* pixels, int screenWidth, int screenHeight,
                  const DesktopRect* areas, int count, int sourceX, int sourceY);
// Waits for the display's next refresh (DwmFlush; where the compositor
// cannot tell, a waitable timer at the display's rate since the last wait).
void WaitForRefresh();

// The next event, false when none is queued; the system's messages are
// dispatched first.
bool NextEvent(DesktopEvent& event);
// Waits until a message arrives or `milliseconds` pass.
void WaitForMessage(int milliseconds);

// The pointer in virtual-screen coordinates.
void CursorPosition(int& x, int& y);
void WarpCursorTo(int x, int y);
void ShowPointer(bool visible);

// MessageBoxW over window `window` (-1: over none), the style and the
// answer as the system has them; 0 when no box could be shown.
int ShowDesktopMessageBox(int window, const std::string& utf8Text, const std::string& utf8Caption,
                          unsigned style);
// Every window made here is destroyed.
void CloseDesktop();
