#include "platform/sdl/sdl_black_windows.h"

#include <algorithm>
#include <cstdio>

#include "platform/x11/x_monitors.h"

namespace {

// An area that is exactly one of SDL's displays is made full screen on it,
// which a window manager keeps above its panels; any other is placed as it
// is, borderless.
int DisplayOf(const SDL_Rect& area) {
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_RectEquals(&bounds, &area)) return i;
  }
  return -1;
}

}  // namespace

std::vector<SDL_Rect> MonitorAreas() {
  std::vector<SDL_Rect> areas;
  const auto add = [&areas](const SDL_Rect& area) {
    const bool known = std::any_of(areas.begin(), areas.end(), [&](const SDL_Rect& a) {
      return SDL_RectEquals(&a, &area);
    });
    if (!known && !SDL_RectEmpty(&area)) areas.push_back(area);
  };
  const char* driver = SDL_GetCurrentVideoDriver();
  // A Wayland compositor places no window where a client asks: there the
  // own window on the first output is all (where the compositor has a layer
  // shell, the saver's own Wayland backend covers every output).
  if (driver && SDL_strcmp(driver, "wayland") == 0) return areas;
  if (driver && SDL_strcmp(driver, "x11") == 0) {
    for (const MonitorArea& m : XineramaMonitors()) add(SDL_Rect{m.X, m.Y, m.Width, m.Height});
  }
  if (areas.empty()) {
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
      SDL_Rect bounds{};
      if (SDL_GetDisplayBounds(i, &bounds) == 0) add(bounds);
    }
  }
  return areas;
}

void SdlBlackWindows::Open(const std::vector<SDL_Rect>& areas) {
  for (const SDL_Rect& area : areas) {
    const int display = DisplayOf(area);
    Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR;
    int x = area.x, y = area.y;
    if (display >= 0) {
      flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
      x = y = static_cast<int>(SDL_WINDOWPOS_UNDEFINED_DISPLAY(display));
    }
    SDL_Window* window = SDL_CreateWindow("", x, y, area.w, area.h, flags);
    if (!window) {
      std::fprintf(stderr, "quillfathom: a monitor stays uncovered: %s\n", SDL_GetError());
      continue;
    }
    windows_.push_back({window, SDL_GetWindowID(window), area});
    Paint(window);
  }
}

void SdlBlackWindows::Paint(SDL_Window* window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  SDL_UpdateWindowSurface(window);
}

bool SdlBlackWindows::Repaint(Uint32 windowId) {
  for (const Black& b : windows_) {
    if (b.Id != windowId) continue;
    Paint(b.Window);
    return true;
  }
  return false;
}

bool SdlBlackWindows::Find(Uint32 windowId, SDL_Point& corner) const {
  for (const Black& b : windows_) {
    if (b.Id != windowId) continue;
    corner = SDL_Point{b.Area.x, b.Area.y};
    return true;
  }
  return false;
}

void SdlBlackWindows::Clear() {
  for (const Black& b : windows_) SDL_DestroyWindow(b.Window);
  windows_.clear();
}
