// The saver's own display backend on Wayland compositors with a layer shell
// (sway, Hyprland, KDE Plasma, most wlroots desktops): one overlay-layer
// surface per output, each output a monitor with its part of the screen,
// drawn in shared memory at the output's real pixel size and presented at
// the compositor's frame callbacks.
#pragma once

#include <memory>
#include <string>

#include "platform/display.h"

// Opens the backend for a saver that covers every output. Null with
// `error` empty when this desktop is not for it (no compositor answers at
// WAYLAND_DISPLAY, or it has no layer shell): another backend should be
// tried. Null with `error` set when the compositor has the layer shell but
// the saver cannot be shown on it.
std::unique_ptr<DisplayBackend> OpenWaylandDisplay(const PlatformOptions& options,
                                                   std::string& error);
