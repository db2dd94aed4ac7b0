// Raw input from a display backend or the --input script, turned into the
// messages the desktop would queue: keys for the window with the focus (or
// the active window), mouse messages for the window under the cursor (or
// the one that holds the capture).
// Input for a disabled window, or one inside a disabled window, is dropped,
// as it is while a modal dialog holds its owner disabled.
#include "platform/framework/input.h"

#include <algorithm>

#include "platform/device/gdi.h"
#include "platform/framework/application.h"
#include "platform/framework/cursor.h"
#include "platform/framework/message_queue.h"
#include "platform/framework/messages.h"
#include "platform/framework/window.h"
#include "platform/framework/window_table.h"
#include "platform/reset_pieces.h"
#include "platform/services/services.h"

namespace {

// Kept between input calls because each one reports only its own change: mouse messages and
// GetKeyState read the held keys and buttons back from here. KeyDown is indexed by virtual-key
// code, ButtonDown by ButtonIndex.
struct InputState {
  bool KeyDown[256] = {};
  bool ButtonDown[3] = {};
  // InputSetDesktopArea's; empty: the screen.
  RECT Desktop{};
};

InputState& State() {
  static auto& state = *new InputState;  // outlives every static object
  return state;
}


// Enabled all the way up to its top-level window.
bool AcceptsInput(HWND hwnd) {
  // Climbs from a child through its parents. The first window without WS_CHILD ends the climb, so
  // nothing above it is tested.
  for (PlatformWindow* w = FindPlatformWindow(hwnd); w; w = FindPlatformWindow(hwnd)) {
    if (!w->Enabled) return false;
    if ((w->Style & WS_CHILD) == 0) return true;
    hwnd = w->Parent;
  }
  // Reached for a null handle or one the window table doesn't know, so callers may pass whatever
  // their search ended with.
  return false;
}

HWND MainWindowHandle() {
  Application* app = TheApplication();
  return (app && app->MainWindow) ? app->MainWindow->Handle : HWND{};
}

// Each fallback is tried only when the handle before it is no window. A target that refuses input
// gives null; the key is not offered to the next candidate.
HWND KeyTarget() {
  HWND target = GetFocus();
  if (!IsWindow(target)) target = GetActiveWindow();
  if (!IsWindow(target)) target = MainWindowHandle();
  return AcceptsInput(target) ? target : HWND{};
}

HWND MouseTarget() {
  POINT cursor{};
  GetCursorPos(&cursor);
  HWND target = GetCapture();
  if (!target) target = WindowFromPoint(cursor);
  if (!target) target = GetActiveWindow();
  if (!target) target = MainWindowHandle();
  return AcceptsInput(target) ? target : HWND{};
}

bool IsSystemKey(WPARAM key, bool altHeld) { return altHeld || key == VK_F10 || key == VK_MENU; }

// Alt's own key carries the Alt bit even when the caller passes altHeld as false.
LPARAM KeyFlags(WPARAM key, bool altHeld) {
  return (altHeld || key == VK_MENU) ? KF_ALTDOWN_BIT : 0;
}

WPARAM MouseFlags() {
  const InputState& s = State();
  WPARAM flags = 0;
  if (s.ButtonDown[0]) flags |= MK_LBUTTON;
  if (s.ButtonDown[1]) flags |= MK_RBUTTON;
  if (s.ButtonDown[2]) flags |= MK_MBUTTON;
  if (s.KeyDown[VK_SHIFT]) flags |= MK_SHIFT;
  if (s.KeyDown[VK_CONTROL]) flags |= MK_CONTROL;
  return flags;
}

// Reads the button state and the cursor position at the moment of the call, so callers must update
// both first.
void QueueMouse(UINT message) {
  const HWND target = MouseTarget();
  if (!target) return;
  RECT r{};
  GetWindowRect(target, &r);
  POINT c{};
  GetCursorPos(&c);
  // The position is relative to the target's window rectangle: cursor 130,90 over a window at
  // 100,50 gives 30,40. While a window holds the capture, the cursor may lie left of or above it,
  // which makes these differences negative.
  QueueInputMessage(MakeMessage(target, message, MouseFlags(), MAKELPARAM(c.x - r.left, c.y - r.top)));
}

int ButtonIndex(MouseButton button) {
  switch (button) {
    case MouseButton::Left: return 0;
    case MouseButton::Right: return 1;
    case MouseButton::Middle: return 2;
  }
  return 0;
}

}  // namespace

void InputKeyDown(WPARAM virtualKey, bool altHeld) {
  InputState& s = State();
  // Must be read before the next line marks the key as down, or every first press would count as a
  // repeat.
  const bool repeat = s.KeyDown[virtualKey & 0xFF];
  // Recorded even when no window takes the key, so GetKeyState stays right. The mask keeps the
  // index inside the 256 entries.
  s.KeyDown[virtualKey & 0xFF] = true;
  const HWND target = KeyTarget();
  if (!target) return;
  const UINT message = IsSystemKey(virtualKey, altHeld) ? WM_SYSKEYDOWN : WM_KEYDOWN;
  const LPARAM lParam = 1 | KeyFlags(virtualKey, altHeld) | (repeat ? KF_REPEAT_BIT : 0);
  QueueInputMessage(MakeMessage(target, message, virtualKey, lParam));
}

void InputKeyUp(WPARAM virtualKey, bool altHeld) {
  State().KeyDown[virtualKey & 0xFF] = false;
  const HWND target = KeyTarget();
  if (!target) return;
  const UINT message = IsSystemKey(virtualKey, altHeld) ? WM_SYSKEYUP : WM_KEYUP;
  // A released key was down before, so the repeat bit is set unconditionally here.
  const LPARAM lParam = 1 | KeyFlags(virtualKey, altHeld) | KF_REPEAT_BIT | KF_UP_BIT;
  QueueInputMessage(MakeMessage(target, message, virtualKey, lParam));
}

void InputSetDesktopArea(RECT area) { State().Desktop = area; }

void InputSetCursorPosition(int x, int y) {
  RECT area = State().Desktop;
  if (area.right <= area.left || area.bottom <= area.top) {
    area = RECT{0, 0, static_cast<int16_t>(ScreenPixelWidth()),
                static_cast<int16_t>(ScreenPixelHeight())};
  }
  // Tested again because the screen itself may have no size yet; std::clamp needs its lower bound
  // not to exceed its upper one. Right and bottom are exclusive: on a 640 pixel wide screen, x =
  // 700 becomes 639.
  if (area.right > area.left && area.bottom > area.top) {
    x = std::clamp(x, int{area.left}, area.right - 1);
    y = std::clamp(y, int{area.top}, area.bottom - 1);
  }
  SetCursorPosition(POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)});
}

void InputMouseMove(int x, int y) {
  InputSetCursorPosition(x, y);
  QueueMouse(WM_MOUSEMOVE);
}

void InputButtonDown(MouseButton button) {
  // Set before queueing, so a press reports its own button among the held ones; InputButtonUp
  // clears it first, so a release does not.
  State().ButtonDown[ButtonIndex(button)] = true;
  static constexpr UINT kDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  QueueMouse(kDown[ButtonIndex(button)]);
}

void InputButtonUp(MouseButton button) {
  State().ButtonDown[ButtonIndex(button)] = false;
  static constexpr UINT kUp[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  QueueMouse(kUp[ButtonIndex(button)]);
}

void InputCloseRequest() {
  HWND target = GetActiveWindow();
  if (!IsWindow(target)) target = MainWindowHandle();
  if (target) PostMessage(target, WM_CLOSE, 0, 0);
}

void InputDisplayChanged() {
  const HWND main = MainWindowHandle();
  if (!main) return;
  const auto width = static_cast<uint32_t>(ScreenPixelWidth());
  const auto height = static_cast<uint32_t>(ScreenPixelHeight());
  // Width in the low 16 bits, height in the high ones: 800 by 600 gives 0x02580320.
  PostMessage(main, WM_DISPLAYCHANGE, 32, static_cast<LPARAM>(width | height << 16));
}

int16_t GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  return State().KeyDown[virtualKey] ? static_cast<int16_t>(0x8000) : 0;
}

// Leaves the key message itself untouched and posts the character as a second message, so the
// caller still dispatches the key-down.
BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  const WPARAM key = msg->wParam;
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  int ch = -1;
  if (key >= 'A' && key <= 'Z') {
    // Control wins over Shift: the C key gives 3 with Control, 'C' with Shift and 'c' with
    // neither.
    ch = control ? key - 'A' + 1 : (shift ? key : key - 'A' + 'a');
  } else if (key >= '0' && key <= '9') {
    ch = key;
  } else if (key == VK_SPACE) {
    ch = ' ';
  } else if (key == VK_RETURN) {
    ch = '\r';
  } else if (key == VK_TAB) {
    ch = '\t';
  } else if (key == VK_ESCAPE) {
    ch = 0x1B;
  } else if (key == VK_BACK) {
    ch = 0x08;
  }
  if (ch < 0) return FALSE;
  const bool alt = (msg->lParam & KF_ALTDOWN_BIT) != 0;
  // A system key without Alt (F10) has no character anyway.
  if (msg->message == WM_SYSKEYDOWN && !alt) return FALSE;
  // The copy keeps the target window and lParam, so the character goes where the key went, with
  // the same Alt bit.
  MSG c = *msg;
  c.message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  c.wParam = static_cast<WPARAM>(ch);
  QueuePostedMessage(c);
  return TRUE;
}

// Also empties the desktop area, which confines the pointer to the screen again.
void ResetInputState() { State() = InputState{}; }
