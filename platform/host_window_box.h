// A message box in a host's window, where nobody can answer one: its
// caption and text drawn on the screen, white on black and centred, shown
// until the host stops the run (SIGTERM, or the window destroyed), so that
// the host sees a saver that runs rather than one to restart.
#pragma once

// Returns once a terminate request is pending.
void ShowBoxInHostWindow(const char* text, const char* caption);

// Makes the message boxes of a run in a host's window this box.
void UseHostWindowBox();
