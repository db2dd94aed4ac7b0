// The monitors of an X display as the Xinerama extension reports them: on
// a server with RandR that is its monitors (the primary first), on a
// server of several screens joined by Xinerama its screens. SDL sees only
// RandR's outputs, which on such a server is one display the size of all.
#pragma once

#include <vector>

struct MonitorArea {
  int X = 0, Y = 0, Width = 0, Height = 0;
};

// The monitors of the display SDL was given (DISPLAY), primary first, on a
// connection of its own; empty when there is no Xinerama to ask.
std::vector<MonitorArea> XineramaMonitors();
