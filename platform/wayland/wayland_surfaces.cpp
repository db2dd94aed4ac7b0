// The covers over the outputs (wayland_surfaces.h).
#include "platform/wayland/wayland_surfaces.h"

#include <wayland-client.h>

#include <algorithm>
#include <cmath>

#include "fractional-scale-v1-client.h"
#include "layer-shell-client.h"
#include "viewporter-client.h"

namespace {

constexpr uint32_t kAllEdges = ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                               ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                               ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                               ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;
constexpr uint32_t kKeyboardNone = 0;
constexpr uint32_t kKeyboardExclusive = 1;

void OnLayerConfigure(void* data, zwlr_layer_surface_v1*, uint32_t serial, uint32_t width,
                      uint32_t height) {
  auto* surface = static_cast<CoverSurface*>(data);
  surface->Owner->Configured(surface, serial, width, height);
}
void OnLayerClosed(void* data, zwlr_layer_surface_v1*) {
  auto* surface = static_cast<CoverSurface*>(data);
  surface->Owner->SurfaceClosed(surface);
}
const zwlr_layer_surface_v1_listener kLayerListener{OnLayerConfigure, OnLayerClosed};

// Only noted here; RealWidth and RealHeight use it when next asked. A value of 180 is a scale of
// 1.5.
void OnPreferredScale(void* data, wp_fractional_scale_v1*, uint32_t scale) {
  static_cast<CoverSurface*>(data)->Scale120 = scale;
}
const wp_fractional_scale_v1_listener kFractionalListener{OnPreferredScale};

// Takes down all that Make built. What hangs on the surface goes before `Base`: a wl_surface must
// outlive its role object, here the layer surface. The viewport and the fractional scale exist
// only where the compositor offers them.
void Destroy(CoverSurface& surface) {
  surface.Shown->Drop();
  surface.Black.Destroy();
  if (surface.Fractional) wp_fractional_scale_v1_destroy(surface.Fractional);
  if (surface.Viewport) wp_viewport_destroy(surface.Viewport);
  zwlr_layer_surface_v1_destroy(surface.Layer);
  wl_surface_destroy(surface.Base);
}

}  // namespace

// The sources are tried from the most exact to the least. For an output 2560 pixels wide at scale
// 1.5 and a logical width of 1707, the mode gives 2560, while 1707 * 180 / 120 = 2560.5 would
// round to 2561. With neither a mode nor a preferred scale, the output's whole-number scale
// serves.
int CoverSurface::RealWidth() const {
  if (Viewport && On->RealWidth() > 0) return On->RealWidth();
  if (Scale120) return static_cast<int>(std::lround(Width * (Scale120 / 120.0)));
  return Width * On->Scale;
}

PresentSurface CoverSurface::Target() const {
  return PresentSurface{Base,        Viewport,   Width,      Height,
                        RealWidth(), RealHeight(), On->Scale, RefreshMicroseconds(On)};
}

// The same three choices as RealWidth: without a viewport, a logical height of 960 at a preferred
// scale of 180 gives 1440.
int CoverSurface::RealHeight() const {
  if (Viewport && On->RealHeight() > 0) return On->RealHeight();
  if (Scale120) return static_cast<int>(std::lround(Height * (Scale120 / 120.0)));
  return Height * On->Scale;
}

// Null before the first Arrange, and when every output has refused its surface.
CoverSurface* WaylandCovers::Primary() const {
  for (const auto& cover : covers_) {
    if (cover->Primary) return cover.get();
  }
  return nullptr;
}

CoverSurface* WaylandCovers::Of(const wl_surface* surface) const {
  for (const auto& cover : covers_) {
    if (cover->Base == surface) return cover.get();
  }
  return nullptr;
}

// Works in three passes: pick the first output that takes a surface, destroy the covers that no
// longer fit, then make the missing ones. Covers that still fit are left untouched, so calling it
// again with the same outputs changes nothing.
void WaylandCovers::Arrange(const std::vector<std::unique_ptr<WaylandOutput>>& outputs) {
  // Compares addresses only and never looks into `output`, which may already be gone.
  auto listed = [&outputs](const WaylandOutput* output) {
    return std::any_of(outputs.begin(), outputs.end(),
                       [output](const std::unique_ptr<WaylandOutput>& o) { return o.get() == output; });
  };
  const WaylandOutput* primaryOn = nullptr;
  for (const auto& output : outputs) {
    if (!output->Refused) {
      primaryOn = output.get();
      break;
    }
  }
  for (auto it = covers_.begin(); it != covers_.end();) {
    CoverSurface& cover = **it;
    // The keyboard's interactivity is the surface's from its start.
    if (!listed(cover.On) || cover.On->Refused || cover.Primary != (cover.On == primaryOn)) {
      Destroy(cover);
      it = covers_.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& output : outputs) {
    if (output->Refused) continue;
    const bool covered = std::any_of(covers_.begin(), covers_.end(),
                                     [&](const std::unique_ptr<CoverSurface>& c) { return c->On == output.get(); });
    if (!covered) Make(*output, output.get() == primaryOn);
  }
  // Requests wait in the client's buffer; without the flush the compositor would not see the new
  // covers until something else sent them.
  wl_display_flush(globals_.Display);
}

void WaylandCovers::Drop(const WaylandOutput* output) {
  for (auto it = covers_.begin(); it != covers_.end(); ++it) {
    if ((*it)->On == output) {
      Destroy(**it);
      covers_.erase(it);
      changed_ = true;
      // Arrange keeps at most one cover to an output, so the search can end here, which it must,
      // as the erase has spoilt `it`.
      return;
    }
  }
}

void WaylandCovers::DropAll() {
  // CoverSurface has no destructor that destroys its Wayland objects; clearing the vector alone
  // would leave them in being.
  for (const auto& cover : covers_) Destroy(*cover);
  covers_.clear();
}

void WaylandCovers::Make(WaylandOutput& output, bool primary) {
  // On the heap because the listeners are given its address, which must hold while `covers_`
  // grows.
  auto surface = std::make_unique<CoverSurface>();
  surface->Owner = this;
  surface->On = &output;
  surface->Primary = primary;
  surface->Shown = std::make_unique<SurfacePresents>(globals_);
  surface->Base = wl_compositor_create_surface(globals_.Compositor);
  if (globals_.Viewporter) {
    surface->Viewport = wp_viewporter_get_viewport(globals_.Viewporter, surface->Base);
  }
  if (globals_.FractionalScale) {
    surface->Fractional = wp_fractional_scale_manager_v1_get_fractional_scale(
        globals_.FractionalScale, surface->Base);
    wp_fractional_scale_v1_add_listener(surface->Fractional, &kFractionalListener, surface.get());
  }
  surface->Layer = zwlr_layer_shell_v1_get_layer_surface(globals_.LayerShell, surface->Base,
                                                         output.Handle,
                                                         ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY,
                                                         "quillfathom");
  zwlr_layer_surface_v1_add_listener(surface->Layer, &kLayerListener, surface.get());
  zwlr_layer_surface_v1_set_anchor(surface->Layer, kAllEdges);
  // Zero by zero, with all four edges anchored, leaves the size to the compositor; it comes back
  // through Configured.
  zwlr_layer_surface_v1_set_size(surface->Layer, 0, 0);
  // Over panels and bars, never moved aside by them.
  zwlr_layer_surface_v1_set_exclusive_zone(surface->Layer, -1);
  zwlr_layer_surface_v1_set_keyboard_interactivity(surface->Layer,
                                                   primary ? kKeyboardExclusive : kKeyboardNone);
  // The layer shell wants a first commit without a buffer, and a buffer may be attached only after
  // the configure that answers it. `Configured` marks that moment.
  wl_surface_commit(surface->Base);
  covers_.push_back(std::move(surface));
  changed_ = true;
}

void WaylandCovers::Configured(CoverSurface* surface, uint32_t serial, uint32_t width,
                               uint32_t height) {
  // The configure must be acknowledged before the commit that answers it, so this is done at once,
  // ahead of any drawing at the new size.
  zwlr_layer_surface_v1_ack_configure(surface->Layer, serial);
  surface->Configured = true;
  surface->Width = static_cast<int>(width);
  surface->Height = static_cast<int>(height);
  changed_ = true;
  surface->Shown->Invalidate();
}

// Only marks the cover, which stays in `covers_` until Arrange or a Drop destroys it. `Refused` on
// the output makes the next Arrange remove this cover and make no other there.
void WaylandCovers::SurfaceClosed(CoverSurface* surface) {
  surface->Closed = true;
  surface->On->Refused = true;
  changed_ = true;
}

// A black buffer of the output's size. (One pixel stretched over it by the
// compositor would do in less memory, but a stretch by a factor like 1080
// leaves the last rows unpainted in pixman's arithmetic.)
void WaylandCovers::ShowBlack(CoverSurface& surface) {
  // Before the first configure a buffer would be a protocol error, and a configure may carry a
  // size of 0.
  if (!surface.Configured || surface.Width <= 0 || surface.Height <= 0) return;
  // The buffer is kept between calls and made again only when the size has changed.
  if (surface.Black.Width() != surface.Width || surface.Black.Height() != surface.Height) {
    if (!surface.Black.Create(globals_.Shm, surface.Width, surface.Height)) return;
  }
  wl_surface_attach(surface.Base, surface.Black.Buffer(), 0, 0);
  wl_surface_damage_buffer(surface.Base, 0, 0, surface.Width, surface.Height);
  wl_surface_commit(surface.Base);
}

// Reading clears the mark, so several changes between two calls are reported as one.
bool WaylandCovers::TakeChanges() {
  const bool changed = changed_;
  changed_ = false;
  return changed;
}
