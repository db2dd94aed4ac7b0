// The X window under an SDL window, asked through SDL's window information;
// apart, as that header brings X's macros with it.
#pragma once

#include <SDL.h>

// The X window id of `window`, or 0 when it is not on X.
unsigned long SdlXWindow(SDL_Window* window);
