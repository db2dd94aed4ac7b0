// Which backend shows the program on a desktop.
#pragma once

#include <memory>

#include "platform/display.h"

// A saver that covers the screen on a Wayland compositor with a layer shell
// runs on the Wayland backend; everything else (X, compositors without a
// layer shell, a host's window, a --screen window, the settings, which are
// ordinary windows, and any run with SDL_VIDEODRIVER set) on SDL. `settings` says the program shows its
// settings. Null when built without SDL.
std::unique_ptr<DisplayBackend> MakeDesktopDisplay(bool settings);
