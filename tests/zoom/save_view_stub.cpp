// Stand-in for the F5 handler, so that the engine tests link before the
// export library provides it. Nothing here runs in a test.
#include "zoom/saver_window.h"

void SaverWindow::SaveView(Message&) {}
