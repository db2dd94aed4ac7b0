// Framework state shared between the queue and the application object: the
// modal loops RunDialog runs, and the end codes dialogs leave for them.
#pragma once

#include "platform/win_types.h"

// The dialog of the innermost running modal loop, or null.
HWND InnermostModalDialog();
void PushModalDialog(HWND dialog);
void PopModalDialog();
// The end code EndDialog left for `dialog`, if any.
bool TakeDialogEndCode(HWND dialog, int* result);
