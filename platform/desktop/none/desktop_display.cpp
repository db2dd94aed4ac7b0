// The desktop of a build without a display backend (QUILL_WITH_SDL off on
// Linux): every run shows on the in-memory screen, as with --headless.
#include "platform/desktop/desktop_display.h"

std::unique_ptr<DisplayBackend> MakeDesktopDisplay(bool /*settings*/) {
  return MakeHeadlessDisplay();
}
