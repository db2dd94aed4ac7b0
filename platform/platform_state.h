// The window framework and the graphics device put back as a program finds
// them at start-up, for tests whose cases share one process: a case then sees
// nothing an earlier one left behind, whatever order they run in.
#pragma once

#include "platform/reset_pieces.h"  // what it calls, for a caller that resets less

// Destroys every window still there, forgets the registered classes, the
// dialog hook and templates, the modal loops and their end codes, empties
// the queue and the script, lets every key and button go, puts the cursor
// back, unseeds the generator and deletes the device objects callers made.
void ResetPlatform();
