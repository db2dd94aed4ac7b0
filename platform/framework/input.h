// Raw input as a backend or the --input script produces it. These calls turn
// it into the messages the desktop would queue (key-downs of system keys as
// WM_SYSKEYDOWN, clicks at the cursor, moves with the cursor updated) for the
// window that has the focus, or the active window.
#pragma once

#include "platform/framework/terminate_request.h"  // a backend's other input
#include "platform/win_types.h"

struct MSG;

void InputKeyDown(WPARAM virtualKey, bool altHeld);
void InputKeyUp(WPARAM virtualKey, bool altHeld);
// The cursor moves to screen position (x, y); WM_MOUSEMOVE is queued.
void InputMouseMove(int x, int y);
enum class MouseButton { Left, Right, Middle };
void InputButtonDown(MouseButton button);
void InputButtonUp(MouseButton button);
// A close request from the window manager: WM_CLOSE to the active window,
// or to the main window when none is active.
void InputCloseRequest();
// The backend's monitors or screen size changed, and are as they will be
// read: WM_DISPLAYCHANGE to the main window. No input: nobody moved.
void InputDisplayChanged();
// Tells where the pointer is without a message (a backend's start). The
// position stays inside the desktop, as on the desktop itself.
void InputSetCursorPosition(int x, int y);
// The desktop in screen coordinates, where it is more than the screen: the
// monitors beside the one the screen shows, which the pointer crosses as
// freely (an empty area: the screen alone, as at the start).
void InputSetDesktopArea(RECT area);
// The key state as the input calls left it: bit 15 set while the key is
// down (VK_SHIFT, VK_CONTROL, VK_MENU and every other code).
int16_t GetKeyState(int virtualKey);
// Posts WM_CHAR (WM_SYSCHAR) for a key-down that types a character.
BOOL TranslateMessage(const MSG* msg);
