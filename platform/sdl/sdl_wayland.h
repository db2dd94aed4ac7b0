// What SDL's own Wayland connection says, asked through SDL's window
// information; apart, as that header brings X's macros with it.
#pragma once

#include <SDL.h>

class WaylandConnectionWatch;

// Whether `window` is on Wayland and SDL's connection to the compositor
// has failed (SDL then only says SDL_QUIT).
bool SdlWaylandConnectionBroken(SDL_Window* window);
// On Wayland, watches SDL's connection from now on (connection_loss.h),
// learnt through a hidden window made for the purpose.
void SdlWatchWaylandConnection(WaylandConnectionWatch& watch);
