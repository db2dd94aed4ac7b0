// What the display backend makes of X protocol errors and of a lost X
// connection.
#pragma once

// Replaces every X error handler (SDL's included) with one of our own that
// never calls back into Xlib: Xlib holds its connection's lock while a
// handler runs, so a handler that makes a request (as SDL's does, to put the
// display mode back) can deadlock in the middle of a present. Errors are
// dropped, with these exceptions:
// - BadWindow, BadDrawable or BadMatch naming the watched window (below)
//   mean the window is gone: the run is asked to end.
// - The first other error is reported in one line on stderr, unless the
//   run is already on its way out.
// Wake-up messages SDL sends to a window destroyed just then draw BadWindow
// too; they are dropped like every error on a window that is not ours.
// Call before SDL's video starts (SDL puts back the handler it found when
// it ends) and again once it is up (it sets its own as it starts).
void TakeOverXErrors();

// From now on no error is reported: the display is being torn down.
void QuietXErrors();

// The X window whose loss ends the run: a host's window, or 0 for none.
void WatchXWindow(unsigned long window);
// True once an error said the watched window is gone.
bool WatchedXWindowGone();

// A lost connection to the X server: one line on stderr and _exit(1),
// with no tear-down that talks to X again. Safe to call before any
// connection exists; it holds for every connection of the process.
void EndRunOnLostXConnection();
