// The cursor's display counter, shape and position, and the screen metrics.
#include "platform/framework/cursor.h"

#include "platform/device/gdi.h"
#include "platform/display.h"
#include "platform/reset_pieces.h"
#include "platform/services/services.h"

namespace {

int cursorCount = 0;  // shown while 0 or more
constexpr HCURSOR kArrow{1};
HCURSOR currentCursor = kArrow;
POINT cursorPosition{0, 0};

}  // namespace

// The backend hears of a change only when the count crosses between -1 and 0. From 0, two hides
// give -1 and -2 with one call, and the first show back to -1 leaves the cursor hidden.
int ShowCursor(BOOL show) {
  const bool wasVisible = cursorCount >= 0;
  cursorCount += show ? 1 : -1;
  const bool visible = cursorCount >= 0;
  if (visible != wasVisible) {
    if (DisplayBackend* display = CurrentDisplay()) display->SetCursorVisible(visible);
  }
  return cursorCount;
}

// Only the arrow exists: every other shape is refused.
HCURSOR LoadCursor(const void* module, int id) {
  return (module == nullptr && id == IDC_ARROW) ? kArrow : HCURSOR{};
}

// Hands back the replaced shape so that a caller can restore it later; a null cursor is stored
// like any other.
HCURSOR SetCursor(HCURSOR cursor) {
  const HCURSOR previous = currentCursor;
  currentCursor = cursor;
  return previous;
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  *point = cursorPosition;
  return TRUE;
}

void SetCursorPosition(POINT point) { cursorPosition = point; }

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return ScreenPixelWidth();
    case SM_CYSCREEN: return ScreenPixelHeight();
    default: return 0;
  }
}

// Writes the counter directly instead of through ShowCursor, so no backend call is made here.
void ResetCursor() {
  cursorCount = 0;
  currentCursor = kArrow;
  cursorPosition = POINT{0, 0};
}
