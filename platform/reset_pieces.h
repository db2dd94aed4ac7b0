// The pieces of the one platform reset (ResetPlatform), each declared here
// and defined beside the state it clears, in whichever room holds it: the
// rooms need not see the reset that calls them.
#pragma once

void DestroyAllWindows();
void ForgetWindowClasses();
void ResetApplicationState();
void ResetDialogKeyState();
void ForgetDialogTemplates();
void ResetInputState();
void ResetCursor();
void ResetRandom();
void ForgetHostWindow();
void ForgetTerminateSignal();
void ResetStepClock();
