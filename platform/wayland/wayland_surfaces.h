// The saver's surfaces: one overlay-layer surface over each output, anchored
// to all four edges and over panels and bars, each showing its output's part
// of the screen (wayland_present.h); the primary output's takes the
// keyboard. Each knows its logical size (from the layer shell's configure)
// and its real size in pixels, for what is drawn into it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/wayland/shm_buffer.h"
#include "platform/wayland/wayland_globals.h"
#include "platform/wayland/wayland_outputs.h"
#include "platform/wayland/wayland_present.h"

struct wl_surface;
struct wp_fractional_scale_v1;
struct wp_viewport;
struct zwlr_layer_surface_v1;

class WaylandCovers;

struct CoverSurface {
  WaylandCovers* Owner = nullptr;
  WaylandOutput* On = nullptr;
  bool Primary = false;  // on the primary output: it has the keyboard
  wl_surface* Base = nullptr;
  zwlr_layer_surface_v1* Layer = nullptr;
  wp_viewport* Viewport = nullptr;
  wp_fractional_scale_v1* Fractional = nullptr;
  uint32_t Scale120 = 0;  // the compositor's preferred scale, in 120ths
  bool Configured = false;
  bool Closed = false;
  int Width = 0;  // logical
  int Height = 0;
  // Shown where the output has no part of the screen.
  ShmBuffer Black;
  std::unique_ptr<SurfacePresents> Shown;

  // The surface's size in real pixels: its output's mode where the buffer
  // can be shown through a viewport (the logical size times a fractional
  // scale would round to a pixel or two less), else the logical size times
  // the scale.
  int RealWidth() const;
  int RealHeight() const;
  // The surface as its presents draw on it.
  PresentSurface Target() const;
};

class WaylandCovers {
 public:
  // The globals are the backend's, bound before any cover is made.
  explicit WaylandCovers(const WaylandGlobals& globals) : globals_(globals) {}
  WaylandCovers(const WaylandCovers&) = delete;
  WaylandCovers& operator=(const WaylandCovers&) = delete;

  // Covers every output that takes a surface, the first of them the
  // primary; the covers of outputs that are gone go too.
  void Arrange(const std::vector<std::unique_ptr<WaylandOutput>>& outputs);
  // Drops the cover of `output` (before the output goes).
  void Drop(const WaylandOutput* output);
  void DropAll();
  CoverSurface* Primary() const;
  const std::vector<std::unique_ptr<CoverSurface>>& All() const { return covers_; }
  // The cover that is `surface`; null when it is none of them.
  CoverSurface* Of(const wl_surface* surface) const;
  // Shows black on a configured cover (its output has no part of the
  // screen).
  void ShowBlack(CoverSurface& surface);
  // Whether a cover was configured anew or closed since the last call.
  bool TakeChanges();

  // ---- what the listeners call ----
  void Configured(CoverSurface* surface, uint32_t serial, uint32_t width, uint32_t height);
  void SurfaceClosed(CoverSurface* surface);

 private:
  void Make(WaylandOutput& output, bool primary);

  const WaylandGlobals& globals_;
  std::vector<std::unique_ptr<CoverSurface>> covers_;
  bool changed_ = false;
};
