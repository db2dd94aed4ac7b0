// The cursor (its display counter, shape and position), the keyboard focus
// and the screen metrics, as the window framework keeps them.
#pragma once

#include "platform/win_types.h"

// The display counter: returns it after the change; shown while >= 0.
int ShowCursor(BOOL show);
constexpr int IDC_ARROW = 32512;
HCURSOR LoadCursor(const void* module, int id);
HCURSOR SetCursor(HCURSOR cursor);
BOOL GetCursorPos(POINT* point);
HWND GetFocus();
HWND SetFocus(HWND hwnd);
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
int GetSystemMetrics(int index);

// Where the pointer is now; only the input calls move it.
void SetCursorPosition(POINT point);
