// The window framework as a display backend sees it (DisplayHost): the
// shown windows from the window table, close requests through the queue.
#pragma once

#include "platform/display.h"

DisplayHost& FrameworkDisplayHost();
