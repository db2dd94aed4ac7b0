// The table of platform windows, the focus and the active window.
//
// A handle is the slot number plus one in its low 16 bits and the slot's
// generation in its high 16 bits, so a handle outlives its window only as a
// stale value that finds nothing.
#include "platform/framework/window_table.h"

#include <algorithm>
#include <cstring>

#include "platform/framework/cursor.h"
#include "platform/framework/messages.h"
#include "platform/framework/window.h"
#include "platform/reset_pieces.h"
#include "platform/services/services.h"

namespace {

// Generation stays when the window goes, and is raised when the slot is taken again; that is what
// tells an old handle from the new window's.
struct Slot {
  uint16_t Generation = 0;
  bool Used = false;
  PlatformWindow Window;
};

// Slots never shrinks, so a slot's number stays valid, but growth may move the records. Each live
// window is in Order, and only those without WS_CHILD are also in Stack.
struct Table {
  std::vector<Slot> Slots;
  std::vector<HWND> Order;  // live windows: creation order
  std::vector<HWND> Stack;  // top-level windows, topmost first
  HWND Active{};
  HWND Focus{};
  HWND Capture{};
};

Table& Windows() {
  // Windows may still go while static objects are destroyed at exit.
  static auto& table = *new Table;
  return table;
}

// Slot 2 with generation 3 gives 0x00030003. Adding one to the index keeps the low half nonzero,
// so no window gets the null handle.
HWND HandleOf(size_t index, uint16_t generation) {
  return HWND{(static_cast<uint32_t>(generation) << 16) | static_cast<uint32_t>(index + 1)};
}

// Decides how Parent is read: the containing window for a child, the owner for a top-level window.
bool IsChild(const PlatformWindow& w) { return (w.Style & WS_CHILD) != 0; }

void Erase(std::vector<HWND>& list, HWND hwnd) {
  list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
}

// Whether `hwnd` is `ancestor` or lies below it.
bool IsWithin(HWND hwnd, HWND ancestor) {
  for (PlatformWindow* w = FindPlatformWindow(hwnd); w; w = FindPlatformWindow(hwnd)) {
    if (hwnd == ancestor) return true;
    // The climb stops at a top-level window, so an owned dialog does not count as lying within its
    // owner.
    if (!IsChild(*w)) return false;
    hwnd = w->Parent;
  }
  return false;
}

// The window to activate once `leaving` is gone or hidden: its owner if
// that is shown, else the topmost other shown top-level window.
HWND NextActive(HWND leaving) {
  Table& t = Windows();
  PlatformWindow* w = FindPlatformWindow(leaving);
  // The leaving window must still be in the table, or its owner cannot be found; DestroyWindow
  // therefore asks before it frees the slot.
  if (w && !IsChild(*w)) {
    PlatformWindow* owner = FindPlatformWindow(w->Parent);
    if (owner && owner->Visible && owner->Enabled) return w->Parent;
  }
  for (HWND h : t.Stack) {
    PlatformWindow* other = FindPlatformWindow(h);
    if (h != leaving && other && other->Visible) return h;
  }
  return HWND{};
}

// Adds up offsets as far as the top-level window: a child at 10, 20 in a window at 100, 50 starts
// at 110, 70. It stops there because an owner's position is no part of the sum.
POINT ScreenOrigin(HWND hwnd) {
  POINT origin{0, 0};
  for (PlatformWindow* w = FindPlatformWindow(hwnd); w; w = FindPlatformWindow(w->Parent)) {
    origin.x = static_cast<int16_t>(origin.x + w->Rect.left);
    origin.y = static_cast<int16_t>(origin.y + w->Rect.top);
    if (!IsChild(*w)) break;
  }
  return origin;
}

// The deepest visible child of `hwnd` under `point` (screen), or hwnd.
HWND DeepestAt(HWND hwnd, POINT point) {
  std::vector<HWND> children = ChildWindows(hwnd);
  // Later children lie above earlier ones.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    PlatformWindow* c = FindPlatformWindow(*it);
    RECT r;
    if (c && c->Visible && GetWindowRect(*it, &r) && Contains(r, point)) {
      // The first child hit settles the search; siblings beneath it are not tried. Disabled
      // windows are hit as well.
      return DeepestAt(*it, point);
    }
  }
  return hwnd;
}

}  // namespace

// Takes the lowest free slot and sends no message; WM_CREATE is up to the caller.
HWND CreatePlatformWindow(const PlatformWindow& description) {
  Table& t = Windows();
  if (description.Parent && !FindPlatformWindow(description.Parent)) return HWND{};
  size_t index = 0;
  while (index < t.Slots.size() && t.Slots[index].Used) ++index;
  if (index == t.Slots.size()) {
    // The index plus one must fit in 16 bits, so index 0xFFFE is the last usable one.
    if (index >= 0xFFFF) return HWND{};
    t.Slots.emplace_back();
  }
  Slot& slot = t.Slots[index];
  slot.Generation = static_cast<uint16_t>(slot.Generation + 1);
  // Generation 0xFFFF wraps to 0 and is moved on to 1, so the high half of a live handle is never
  // zero.
  if (slot.Generation == 0) slot.Generation = 1;
  slot.Used = true;
  slot.Window = description;
  slot.Window.Visible = false;
  slot.Window.Invalid = false;
  slot.Window.Enabled = (description.Style & WS_DISABLED) == 0;
  HWND hwnd = HandleOf(index, slot.Generation);
  t.Order.push_back(hwnd);
  // A new top-level window starts at the bottom of the stack; SetActiveWindow brings it to the
  // front when it is shown.
  if (!IsChild(slot.Window)) t.Stack.push_back(hwnd);
  return hwnd;
}

// The pointer leads into the slot vector: creating a window may move it and destroying this one
// blanks it. Look it up again after anything that can run a handler.
PlatformWindow* FindPlatformWindow(HWND hwnd) {
  Table& t = Windows();
  if (!hwnd) return nullptr;
  size_t index = (hwnd.value & 0xFFFF);
  if (index == 0 || index > t.Slots.size()) return nullptr;
  Slot& slot = t.Slots[index - 1];
  // Used catches a handle whose slot is still free, the generation one whose slot has been taken
  // again.
  if (!slot.Used || slot.Generation != (hwnd.value >> 16)) return nullptr;
  return &slot.Window;
}

BOOL IsWindow(HWND hwnd) { return FindPlatformWindow(hwnd) ? TRUE : FALSE; }

BOOL DestroyWindow(HWND hwnd) {
  Table& t = Windows();
  PlatformWindow* w = FindPlatformWindow(hwnd);
  if (!w) return FALSE;
  // Children and owned windows first, newest first.
  std::vector<HWND> dependants;
  // The handles are collected first, because each nested DestroyWindow changes Order. One that is
  // already gone by its turn is simply refused.
  for (HWND h : t.Order) {
    PlatformWindow* other = FindPlatformWindow(h);
    if (other && other->Parent == hwnd) dependants.push_back(h);
  }
  for (auto it = dependants.rbegin(); it != dependants.rend(); ++it) DestroyWindow(*it);

  // Sent while the record, the focus and the activation are still in place, so the handler can use
  // its window.
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  w = FindPlatformWindow(hwnd);  // WM_DESTROY may have run code that destroyed it
  if (!w) return TRUE;
  WindowObject* object = w->Object;
  const bool wasActive = (t.Active == hwnd);
  // Successor, focus and capture are worked out before the slot is blanked, since all three follow
  // Parent links through it.
  const HWND successor = wasActive ? NextActive(hwnd) : HWND{};
  const bool hadFocus = IsWithin(t.Focus, hwnd);
  const bool hadCapture = IsWithin(t.Capture, hwnd);

  // The generation is left alone: the old handle fails on Used now and on the generation once the
  // slot is reused.
  t.Slots[(hwnd.value & 0xFFFF) - 1].Used = false;
  t.Slots[(hwnd.value & 0xFFFF) - 1].Window = PlatformWindow{};
  Erase(t.Order, hwnd);
  Erase(t.Stack, hwnd);
  if (hadFocus) t.Focus = HWND{};
  if (hadCapture) t.Capture = HWND{};
  if (wasActive) {
    t.Active = HWND{};
    if (successor) SetActiveWindow(successor);
  }
  // Runs last, when the handle finds nothing any more. The pointer was saved before the record was
  // blanked, and is null if the object's destructor started this.
  if (object) object->Destroyed();
  return TRUE;
}

BOOL ShowWindow(HWND hwnd, int showCommand) {
  PlatformWindow* w = FindPlatformWindow(hwnd);
  if (!w) return FALSE;
  // The return value is the earlier visibility, not success, so showing a hidden window returns
  // FALSE.
  const BOOL wasVisible = w->Visible ? TRUE : FALSE;
  if (showCommand == SW_HIDE) {
    w->Visible = false;
    w->Invalid = false;
    if (Windows().Active == hwnd) {
      Windows().Active = HWND{};
      HWND next = NextActive(hwnd);
      if (next) SetActiveWindow(next);
    }
    // Checked after the activation, which may already have moved the focus to the next window;
    // only a focus still inside the hidden one is dropped.
    if (IsWithin(Windows().Focus, hwnd)) Windows().Focus = HWND{};
    return wasVisible;
  }
  // A window already visible is not marked for painting again, but a top-level one is still
  // activated and raised.
  if (!w->Visible) {
    w->Visible = true;
    w->Invalid = true;
  }
  if (!IsChild(*w)) SetActiveWindow(hwnd);
  return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
  PlatformWindow* w = FindPlatformWindow(hwnd);
  return (w && w->Visible) ? TRUE : FALSE;
}

HWND GetActiveWindow() { return Windows().Active; }

HWND SetActiveWindow(HWND hwnd) {
  Table& t = Windows();
  const HWND previous = t.Active;
  // A child stands for its top-level window; a null or stale handle changes nothing.
  hwnd = GetTopLevelWindow(hwnd);
  if (!hwnd) return previous;
  // Must be set before SetFocus, which activates the window of its target when that differs from
  // Active; otherwise the two would call each other without end.
  t.Active = hwnd;
  Erase(t.Stack, hwnd);
  t.Stack.insert(t.Stack.begin(), hwnd);
  // A focus already on a control inside the window stays there; otherwise the window itself takes
  // it.
  if (!IsWithin(t.Focus, hwnd)) SetFocus(hwnd);
  return previous;
}

HWND GetTopLevelWindow(HWND hwnd) {
  for (PlatformWindow* w = FindPlatformWindow(hwnd); w; w = FindPlatformWindow(hwnd)) {
    if (!IsChild(*w)) return hwnd;
    hwnd = w->Parent;
  }
  return HWND{};
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  PlatformWindow* w = FindPlatformWindow(hwnd);
  if (!w || !rect) return FALSE;
  POINT origin = ScreenOrigin(hwnd);
  rect->left = origin.x;
  rect->top = origin.y;
  // Width is carried over from the record: left 10 and right 60 in a parent at x = 100 become 110
  // and 160.
  rect->right = static_cast<int16_t>(origin.x + (w->Rect.right - w->Rect.left));
  rect->bottom = static_cast<int16_t>(origin.y + (w->Rect.bottom - w->Rect.top));
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  PlatformWindow* w = FindPlatformWindow(hwnd);
  if (!w) return FALSE;
  // Children need no update, since their rectangles are relative to this window. No message is
  // sent for the move.
  w->Rect = RECT{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + width),
                 static_cast<int16_t>(y + height)};
  if (repaint) InvalidateWindow(hwnd);
  return TRUE;
}

HWND SetCapture(HWND hwnd) {
  Table& t = Windows();
  const HWND previous = t.Capture;
  // A null or stale handle clears the capture.
  t.Capture = FindPlatformWindow(hwnd) ? hwnd : HWND{};
  return previous;
}

BOOL ReleaseCapture() {
  Windows().Capture = HWND{};
  return TRUE;
}

HWND GetCapture() { return IsWindow(Windows().Capture) ? Windows().Capture : HWND{}; }

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  PlatformWindow* w = FindPlatformWindow(hwnd);
  if (!w || !rect) return FALSE;
  *rect = RECT{0, 0, static_cast<int16_t>(w->Rect.right - w->Rect.left),
               static_cast<int16_t>(w->Rect.bottom - w->Rect.top)};
  return TRUE;
}

HWND GetDlgItem(HWND parent, int id) {
  for (HWND h : Windows().Order) {
    PlatformWindow* w = FindPlatformWindow(h);
    // Only direct children are considered, and of two with the same id the one created first is
    // returned.
    if (w && IsChild(*w) && w->Parent == parent && w->Id == id) return h;
  }
  return HWND{};
}

// Returns a copy, so the caller may create or destroy windows while walking it.
std::vector<HWND> ChildWindows(HWND parent) {
  std::vector<HWND> children;
  for (HWND h : Windows().Order) {
    PlatformWindow* w = FindPlatformWindow(h);
    if (w && IsChild(*w) && w->Parent == parent) children.push_back(h);
  }
  return children;
}

HWND WindowFromPoint(POINT point) {
  for (HWND h : Windows().Stack) {
    PlatformWindow* w = FindPlatformWindow(h);
    // A top-level rectangle is already in screen coordinates and can be compared with the point
    // directly.
    if (w && w->Visible && Contains(w->Rect, point)) return DeepestAt(h, point);
  }
  return HWND{};
}

std::vector<TopLevelWindowInfo> VisibleTopLevelWindows() {
  // Both styles must be present in full: WS_OVERLAPPEDWINDOW, 0x00CF0000, masked with 0x80C00000
  // leaves 0x00C00000 and so is no dialog.
  constexpr DWORD kDialogFrame = WS_POPUP | WS_CAPTION;
  std::vector<TopLevelWindowInfo> shown;
  for (HWND h : Windows().Stack) {
    PlatformWindow* w = FindPlatformWindow(h);
    if (!w || !w->Visible) continue;
    shown.push_back(TopLevelWindowInfo{h, w->Parent, w->Rect, w->Title,
                                       (w->Style & kDialogFrame) == kDialogFrame, w->Enabled});
  }
  return shown;
}

// Creation order puts a parent before its children, as it must exist when they are made, so an
// invalid parent is painted before them.
HWND FindInvalidWindow(HWND filter) {
  for (HWND h : Windows().Order) {
    PlatformWindow* w = FindPlatformWindow(h);
    if (w && w->Visible && w->Invalid && (!filter || h == filter)) return h;
  }
  return HWND{};
}

void ValidateWindow(HWND hwnd) {
  PlatformWindow* w = FindPlatformWindow(hwnd);
  if (w) w->Invalid = false;
}

void InvalidateWindow(HWND hwnd) {
  PlatformWindow* w = FindPlatformWindow(hwnd);
  // A hidden window is not marked; ShowWindow marks it when it appears.
  if (w && w->Visible) w->Invalid = true;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  PlatformWindow* w = FindPlatformWindow(hwnd);
  if (!w) return FALSE;
  const BOOL wasDisabled = w->Enabled ? FALSE : TRUE;
  const bool enabled = enable != FALSE;
  // No WM_ENABLE is sent when the state does not change.
  if (w->Enabled == enabled) return wasDisabled;
  w->Enabled = enabled;
  // The state is already stored, so a WM_KILLFOCUS handler sees the window as disabled. Enabling
  // it later does not bring the focus back.
  if (!enabled && IsWithin(Windows().Focus, hwnd)) SetFocus(HWND{});
  SendMessage(hwnd, WM_ENABLE, enabled ? 1 : 0, 0);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  PlatformWindow* w = FindPlatformWindow(hwnd);
  return (w && w->Enabled) ? TRUE : FALSE;
}

HWND GetFocus() { return Windows().Focus; }

HWND SetFocus(HWND hwnd) {
  Table& t = Windows();
  const HWND previous = t.Focus;
  // A stale handle leaves the focus where it is, while a null one takes it away from every window.
  if (hwnd && !FindPlatformWindow(hwnd)) return HWND{};
  if (hwnd == previous) return previous;
  // Stored before any message goes out, so GetFocus in a handler already gives the new window.
  t.Focus = hwnd;
  if (previous) SendMessage(previous, WM_KILLFOCUS, 0, 0);
  if (hwnd) {
    const HWND top = GetTopLevelWindow(hwnd);
    if (top != t.Active) SetActiveWindow(top);
    // The WM_KILLFOCUS handler or the activation may have moved the focus on; this window is then
    // not told that it has it.
    if (t.Focus == hwnd) SendMessage(hwnd, WM_SETFOCUS, 0, 0);
  }
  return previous;
}

// The front of Order is read anew each round because DestroyWindow shortens the list, so windows
// made by WM_DESTROY handlers go too.
void DestroyAllWindows() {
  // Top-level windows take their children and owned windows with them.
  while (!Windows().Order.empty()) DestroyWindow(Windows().Order.front());
  Windows().Active = HWND{};
  Windows().Focus = HWND{};
  Windows().Capture = HWND{};
}
