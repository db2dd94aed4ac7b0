/*
 * Asks SDL for the window's native record, its version field stamped first because SDL checks it.
 */
#include "platform/sdl/sdl_x_window.h"

#include <SDL_syswm.h>

unsigned long SdlXWindow(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return static_cast<unsigned long>(info.info.x11.window);
}
