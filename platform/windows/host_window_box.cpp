// On Windows the window a preview draws into belongs to the screen saver
// settings, which stay answerable: a message box there is the system's
// own (MessageBoxW), as in every other run.
#include "platform/host_window_box.h"

void UseHostWindowBox() {}
