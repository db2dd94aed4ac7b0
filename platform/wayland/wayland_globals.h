// The compositor's globals the backend binds, which the surfaces and their
// presents are made with.
#pragma once

struct wl_compositor;
struct wl_display;
struct wl_shm;
struct wp_fractional_scale_manager_v1;
struct wp_viewporter;
struct zwlr_layer_shell_v1;

struct WaylandGlobals {
  wl_display* Display = nullptr;
  wl_compositor* Compositor = nullptr;
  wl_shm* Shm = nullptr;
  zwlr_layer_shell_v1* LayerShell = nullptr;
  wp_viewporter* Viewporter = nullptr;
  wp_fractional_scale_manager_v1* FractionalScale = nullptr;
};
