// One reset for everything the platform keeps between calls.
#include "platform/platform_state.h"

#include "platform/device/gdi_inspect.h"
#include "platform/framework/message_queue.h"

void ResetPlatform() {
  // Windows go first: their WM_DESTROY may still post or draw.
  DestroyAllWindows();
  ForgetWindowClasses();
  ResetApplicationState();
  ResetDialogKeyState();
  ForgetDialogTemplates();
  ResetMessageQueue();
  ResetInputState();
  ResetCursor();
  ResetRandom();
  ForgetHostWindow();
  ForgetTerminateSignal();
  ResetStepClock();
  ResetDevice();
}
