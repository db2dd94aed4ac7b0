/*
 * Digs the compositor connection out of SDL's window information and passes it to the
 * connection-loss code, which gets null when there is no Wayland window.
 */
#include "platform/sdl/sdl_wayland.h"

#include <SDL_syswm.h>

#include "platform/wayland/connection_loss.h"

namespace {

wl_display* WaylandDisplayOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo reads this version first and fails if it is not filled in.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) {
    return nullptr;
  }
  return info.info.wl.display;
}

}  // namespace

bool SdlWaylandConnectionBroken(SDL_Window* window) {
  return WaylandConnectionBroken(WaylandDisplayOf(window));
}

void SdlWatchWaylandConnection(WaylandConnectionWatch& watch) {
  if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "wayland") != 0) return;
  // SDL's connection is its video subsystem's, the same for every window.
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
  watch.Start(WaylandDisplayOf(probe));
  if (probe) SDL_DestroyWindow(probe);
}
