// Which backend shows the program on a desktop: the one choice of backend
// for the whole program, made here and not in its callers. On Linux the
// Wayland or the SDL backend (desktop_display.cpp); on Windows the Win32
// one (windows/desktop_display.cpp); in a build without a display backend
// the headless one (none/desktop_display.cpp).
#pragma once

#include <memory>

#include "platform/display.h"

// A saver that covers the screen on a Wayland compositor with a layer shell
// runs on the Wayland backend; everything else (X, compositors without a
// layer shell, a host's window, a --screen window, the settings, which are
// ordinary windows, and any run with SDL_VIDEODRIVER set) on SDL.
// `settings` says the program shows its settings.
std::unique_ptr<DisplayBackend> MakeDesktopDisplay(bool settings);
