// What the display backend makes of X protocol errors that SDL's own
// requests draw when a window goes while a request to it is on its way.
#pragma once

// SDL wakes a thread waiting for events by sending a message to one of
// the program's windows over a second connection to the X server. When
// that window is destroyed on the first connection just then (a close
// request ends the program at once), the server may handle the destruction
// first and answer the message with BadWindow, which Xlib's default handler
// turns into an exit in the middle of SDL's shut-down. Such errors are
// dropped; every other error goes to the handler that was there before.
void IgnoreWakeupsToGoneWindows();
