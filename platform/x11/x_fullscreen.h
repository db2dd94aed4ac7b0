// A window over several monitors made full screen across all of them, as
// the window manager lets it: EWMH's _NET_WM_FULLSCREEN_MONITORS names the
// monitors (Xinerama's indices) whose edges the full-screen window takes,
// and _NET_WM_STATE_FULLSCREEN puts it above the panels. A borderless window
// placed over the desktop stays below a panel the manager keeps on top.
#pragma once

#include <vector>

#include "platform/x11/x_monitors.h"

// Asks the window manager, on a connection of its own, to make the mapped
// `window` full screen across `monitors` (in Xinerama's order). Without a
// manager, or with one that knows neither message, the window stays where
// it was placed.
void AskFullScreenAcross(unsigned long window, const std::vector<MonitorArea>& monitors);
