// The platform windows: plain records (class, title, rectangle, style,
// state) behind typed handles, with the active window, the focus and the
// stacking order of top-level windows. Nothing is drawn for them; input and
// paint requests are routed by them. A destroyed window's handle is stale
// from then on, so messages still queued for it are dropped.
#pragma once

#include <string>
#include <vector>

#include "platform/display.h"  // TopLevelWindowInfo
#include "platform/win_types.h"

class WindowObject;

struct PlatformWindow {
  std::string ClassName;
  std::string Title;
  DWORD Style = 0;
  // Relative to the parent's top-left corner for a child (WS_CHILD), else
  // in screen coordinates. Windows have no frame: client area = rectangle.
  RECT Rect{};
  // The parent of a child window, the owner of a top-level one.
  HWND Parent{};
  int Id = 0;  // a child's control id
  bool Enabled = true;
  bool Visible = false;
  bool Invalid = false;  // needs a WM_PAINT
  WindowObject* Object = nullptr;
};

// A new hidden window from `description` (Visible and Invalid are ignored;
// WS_DISABLED makes it disabled). Null when the parent is given but gone.
HWND CreatePlatformWindow(const PlatformWindow& description);
// The record, or null for a null or stale handle.
PlatformWindow* FindPlatformWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
// Destroys the window, its children and the windows it owns, children
// first: each gets WM_DESTROY, then its record goes and its object's
// Destroyed runs. Harmless on a stale handle.
BOOL DestroyWindow(HWND hwnd);

// SW_HIDE hides; any other command shows, marks the window for painting,
// and for a top-level window makes it active with the focus.
BOOL ShowWindow(HWND hwnd, int showCommand);
BOOL IsWindowVisible(HWND hwnd);
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);
// The top-level window a window belongs to (itself when top-level).
HWND GetTopLevelWindow(HWND hwnd);
BOOL GetWindowRect(HWND hwnd, RECT* rect);  // screen coordinates
// Places and sizes a window: screen coordinates for a top-level window,
// the parent's for a child. With `repaint` it is marked for painting.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
// Every mouse message goes to `hwnd` until ReleaseCapture, wherever the
// cursor is, so that a drag that leaves its window still reaches it.
// Returns the window that had the capture.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
// The window with the capture, or null (also once it is destroyed).
HWND GetCapture();
BOOL GetClientRect(HWND hwnd, RECT* rect);  // 0, 0, width, height
// The child of `parent` with control id `id`, or null.
HWND GetDlgItem(HWND parent, int id);
// The children of `parent` in creation order.
std::vector<HWND> ChildWindows(HWND parent);
// The visible, deepest window under a screen point: top-level windows in
// stacking order, then their children. Null when none covers it.
HWND WindowFromPoint(POINT point);
// The shown top-level windows, topmost first, for a display backend that
// gives each a window of its own. A dialog is a captioned pop-up.
std::vector<TopLevelWindowInfo> VisibleTopLevelWindows();
// A visible window that needs painting (filter: only that one, if given).
HWND FindInvalidWindow(HWND filter);
void ValidateWindow(HWND hwnd);
