// The layer-shell backend. Each output gets an overlay-layer surface anchored
// to all four edges; the first output's shows the device's screen, the
// others black. The screen is made once, at the first output's size in real
// pixels (its logical size times its scale, fractional where the compositor
// offers it); should that output go, the next one takes the zoom, the same
// screen scaled onto it.
//
// A present copies only the rectangles the device says changed, into a
// buffer the compositor has released, and damages only those; each buffer
// remembers the present that last drew into it and is brought up to date
// with every change since. The next present waits for the frame callback of
// the last one (at most a refresh), so the zoom runs one step per refresh
// and not at all faster while the compositor shows nothing.
//
// Pointer positions are taken across outputs in the compositor's layout and
// scaled to the screen's pixels; the first one anchors (pointer_anchor.h).
// A lost connection ends the run at once, wherever the program is
// (connection_loss.h).
#include "platform/wayland/wayland_display.h"

#include <linux/input-event-codes.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "fractional-scale-v1-client.h"
#include "layer-shell-client.h"
#include "platform/device/gdi.h"
#include "platform/framework/input.h"
#include "platform/framework/pointer_anchor.h"
#include "platform/framework/step_clock.h"
#include "platform/services/options.h"
#include "platform/services/services.h"
#include "platform/wayland/connection_loss.h"
#include "platform/wayland/shm_buffer.h"
#include "platform/wayland/xkb_keys.h"
#include "viewporter-client.h"

namespace {

constexpr int kWaitSliceMs = 100;
constexpr int kDefaultRefreshMhz = 60000;
// The first configure of the zoom surface is waited for this long.
constexpr int kConfigureTimeoutMs = 5000;
// Zoom buffers in flight at most; a compositor that holds them all skips
// presents until it releases one.
constexpr int kBufferCount = 3;
// Presents whose changes are remembered for the buffers that missed them.
constexpr int kHistory = 8;
constexpr uint32_t kAllEdges = ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                               ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                               ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                               ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;
constexpr uint32_t kKeyboardNone = 0;
constexpr uint32_t kKeyboardExclusive = 1;

class WaylandDisplay;

struct Output;

// One layer surface on one output.
struct Surface {
  WaylandDisplay* Display = nullptr;
  Output* On = nullptr;
  bool Zoom = false;
  wl_surface* Base = nullptr;
  zwlr_layer_surface_v1* Layer = nullptr;
  wp_viewport* Viewport = nullptr;
  wp_fractional_scale_v1* Fractional = nullptr;
  uint32_t Scale120 = 0;  // the compositor's preferred scale, in 120ths
  bool Configured = false;
  bool Closed = false;
  int Width = 0;  // logical
  int Height = 0;
  ShmBuffer Black;
};

struct Output {
  WaylandDisplay* Display = nullptr;
  uint32_t Name = 0;
  wl_output* Handle = nullptr;
  int X = 0;  // in the compositor's layout
  int Y = 0;
  int Scale = 1;
  int RefreshMhz = 0;
  // The compositor closed our surface here: none is made again.
  bool Refused = false;
  std::unique_ptr<Surface> Cover;
};

class WaylandDisplay final : public DisplayBackend {
 public:
  ~WaylandDisplay() override { Close(); }

  // Connects and learns the globals; false when there is no compositor or
  // no layer shell.
  bool Connect();
  bool Open(const PlatformOptions& options, std::string& error) override;
  void Pump() override;
  bool WaitForInput() override;
  int ShowMessageBox(const std::string& utf8Text, const std::string& utf8Caption,
                     UINT style) override;
  void SetCursorVisible(bool) override {}
  void WarpCursor(int x, int y) override;
  void Close() override;

  // ---- what the listeners call ----
  void Global(wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
  void GlobalRemoved(uint32_t name);
  void Configured(Surface* surface, uint32_t serial, uint32_t width, uint32_t height);
  void SurfaceClosed(Surface* surface);
  void Capabilities(uint32_t capabilities);
  void PointerEnter(uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
  void PointerMotion(wl_fixed_t x, wl_fixed_t y);
  void PointerButton(uint32_t button, uint32_t state);
  void Keymap(uint32_t format, int fd, uint32_t size);
  void Key(uint32_t key, uint32_t state);
  void Modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);
  void FrameDone() {
    wl_callback_destroy(frame_);
    frame_ = nullptr;
    framePending_ = false;
  }

 private:
  void Rearrange();
  void MakeCover(Output& output, bool zoom);
  void DropCover(Output& output);
  Surface* ZoomSurface() const;
  void ShowBlack(Surface& surface);
  void PresentIfChanged();
  bool PresentZoom();
  ShmBuffer* FreeBuffer();
  bool CopiedLater(const ScreenArea& area, uint64_t present) const;
  // Reads and dispatches what the compositor sent, waiting at most
  // `timeoutMs` for it; true when anything came. A broken connection ends
  // the run here.
  bool Dispatch(int timeoutMs);
  void CheckConnection();
  int64_t RefreshMicroseconds() const;
  void PointerAt(int x, int y);

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  wl_seat* seat_ = nullptr;
  wl_pointer* pointer_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  zwlr_layer_shell_v1* layerShell_ = nullptr;
  wp_viewporter* viewporter_ = nullptr;
  wp_fractional_scale_manager_v1* fractionalScale_ = nullptr;
  std::vector<std::unique_ptr<Output>> outputs_;
  bool opened_ = false;
  bool rearrange_ = false;

  std::array<ShmBuffer, kBufferCount> buffers_;
  // The changes of the last presents, by present number modulo kHistory.
  std::array<ScreenChanges, kHistory> history_{};
  uint64_t presents_ = 0;
  uint64_t shownGeneration_ = 0;
  bool stale_ = true;
  bool framePending_ = false;
  std::chrono::steady_clock::time_point lastPresent_{};
  wl_callback* frame_ = nullptr;

  xkb_context* xkb_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* keyState_ = nullptr;

  // The surface the pointer is on, and where the pointer is on it.
  Surface* pointerOn_ = nullptr;
  PointerAnchor anchor_;
  int cursorX_ = 0;
  int cursorY_ = 0;
  // Bumped by every input event, so a wait knows when one came.
  uint64_t inputs_ = 0;

  WaylandConnectionWatch watch_;
};

// ---- listeners ----

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
  static_cast<WaylandDisplay*>(data)->Global(registry, name, interface, version);
}
void OnGlobalRemove(void* data, wl_registry*, uint32_t name) {
  static_cast<WaylandDisplay*>(data)->GlobalRemoved(name);
}
const wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemove};

void OnGeometry(void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                const char*, const char*, int32_t) {
  auto* output = static_cast<Output*>(data);
  output->X = x;
  output->Y = y;
}
void OnMode(void* data, wl_output*, uint32_t flags, int32_t, int32_t, int32_t refresh) {
  if (flags & WL_OUTPUT_MODE_CURRENT) static_cast<Output*>(data)->RefreshMhz = refresh;
}
void OnOutputDone(void*, wl_output*) {}
void OnOutputScale(void* data, wl_output*, int32_t factor) {
  static_cast<Output*>(data)->Scale = std::max(1, factor);
}
void OnOutputName(void*, wl_output*, const char*) {}
const wl_output_listener kOutputListener{OnGeometry,    OnMode,       OnOutputDone,
                                         OnOutputScale, OnOutputName, OnOutputName};

void OnLayerConfigure(void* data, zwlr_layer_surface_v1*, uint32_t serial, uint32_t width,
                      uint32_t height) {
  auto* surface = static_cast<Surface*>(data);
  surface->Display->Configured(surface, serial, width, height);
}
void OnLayerClosed(void* data, zwlr_layer_surface_v1*) {
  auto* surface = static_cast<Surface*>(data);
  surface->Display->SurfaceClosed(surface);
}
const zwlr_layer_surface_v1_listener kLayerListener{OnLayerConfigure, OnLayerClosed};

void OnPreferredScale(void* data, wp_fractional_scale_v1*, uint32_t scale) {
  static_cast<Surface*>(data)->Scale120 = scale;
}
const wp_fractional_scale_v1_listener kFractionalListener{OnPreferredScale};

void OnFrameDone(void* data, wl_callback*, uint32_t) {
  static_cast<WaylandDisplay*>(data)->FrameDone();
}
const wl_callback_listener kFrameListener{OnFrameDone};

void OnCapabilities(void* data, wl_seat*, uint32_t capabilities) {
  static_cast<WaylandDisplay*>(data)->Capabilities(capabilities);
}
void OnSeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeatListener{OnCapabilities, OnSeatName};

void OnPointerEnter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x,
                    wl_fixed_t y) {
  static_cast<WaylandDisplay*>(data)->PointerEnter(serial, surface, x, y);
}
void OnPointerLeave(void*, wl_pointer*, uint32_t, wl_surface*) {}
void OnPointerMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
  static_cast<WaylandDisplay*>(data)->PointerMotion(x, y);
}
void OnPointerButton(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button,
                     uint32_t state) {
  static_cast<WaylandDisplay*>(data)->PointerButton(button, state);
}
void OnAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
void OnPointerFrame(void*, wl_pointer*) {}
void OnAxisSource(void*, wl_pointer*, uint32_t) {}
void OnAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void OnAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
void OnAxisValue120(void*, wl_pointer*, uint32_t, int32_t) {}
const wl_pointer_listener kPointerListener{OnPointerEnter, OnPointerLeave, OnPointerMotion,
                                           OnPointerButton, OnAxis, OnPointerFrame,
                                           OnAxisSource, OnAxisStop, OnAxisDiscrete,
                                           OnAxisValue120};

void OnKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
  static_cast<WaylandDisplay*>(data)->Keymap(format, fd, size);
}
void OnKeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void OnKeyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
void OnKey(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
  static_cast<WaylandDisplay*>(data)->Key(key, state);
}
void OnModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
                 uint32_t locked, uint32_t group) {
  static_cast<WaylandDisplay*>(data)->Modifiers(depressed, latched, locked, group);
}
void OnRepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}
const wl_keyboard_listener kKeyboardListener{OnKeymap, OnKeyboardEnter, OnKeyboardLeave,
                                             OnKey,    OnModifiers,     OnRepeatInfo};

template <typename T>
T* Bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered,
        uint32_t wanted) {
  return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

// The release requests came with later versions of their interfaces; an
// object bound at an older one is only forgotten.
void Release(wl_output* output) {
  if (!output) return;
  if (wl_output_get_version(output) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
    wl_output_release(output);
  } else {
    wl_output_destroy(output);
  }
}
void Release(wl_seat* seat) {
  if (!seat) return;
  if (wl_seat_get_version(seat) >= WL_SEAT_RELEASE_SINCE_VERSION) {
    wl_seat_release(seat);
  } else {
    wl_seat_destroy(seat);
  }
}
void Release(wl_pointer* pointer) {
  if (!pointer) return;
  if (wl_pointer_get_version(pointer) >= WL_POINTER_RELEASE_SINCE_VERSION) {
    wl_pointer_release(pointer);
  } else {
    wl_pointer_destroy(pointer);
  }
}
void Release(wl_keyboard* keyboard) {
  if (!keyboard) return;
  if (wl_keyboard_get_version(keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
    wl_keyboard_release(keyboard);
  } else {
    wl_keyboard_destroy(keyboard);
  }
}

// ---- connection ----

bool WaylandDisplay::Connect() {
  display_ = wl_display_connect(nullptr);
  if (!display_) return false;
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &kRegistryListener, this);
  // The globals, then what the bound outputs say of themselves.
  if (wl_display_roundtrip(display_) < 0 || !layerShell_ || !compositor_ || !shm_) return false;
  return wl_display_roundtrip(display_) >= 0;
}

void WaylandDisplay::Global(wl_registry* registry, uint32_t name, const char* interface,
                            uint32_t version) {
  const std::string_view which(interface);
  if (which == wl_compositor_interface.name) {
    // Version 4 damages in buffer pixels.
    if (version >= 4) {
      compositor_ = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
    }
  } else if (which == wl_shm_interface.name) {
    shm_ = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
  } else if (which == wl_seat_interface.name && !seat_) {
    seat_ = Bind<wl_seat>(registry, name, &wl_seat_interface, version, 5);
    wl_seat_add_listener(seat_, &kSeatListener, this);
  } else if (which == zwlr_layer_shell_v1_interface.name) {
    layerShell_ =
        Bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version, 1);
  } else if (which == wp_viewporter_interface.name) {
    viewporter_ = Bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
  } else if (which == wp_fractional_scale_manager_v1_interface.name) {
    fractionalScale_ = Bind<wp_fractional_scale_manager_v1>(
        registry, name, &wp_fractional_scale_manager_v1_interface, version, 1);
  } else if (which == wl_output_interface.name && version >= 2) {
    auto output = std::make_unique<Output>();
    output->Display = this;
    output->Name = name;
    output->Handle = Bind<wl_output>(registry, name, &wl_output_interface, version, 3);
    wl_output_add_listener(output->Handle, &kOutputListener, output.get());
    outputs_.push_back(std::move(output));
    rearrange_ = true;
  }
}

void WaylandDisplay::GlobalRemoved(uint32_t name) {
  auto gone = std::find_if(outputs_.begin(), outputs_.end(),
                           [name](const std::unique_ptr<Output>& o) { return o->Name == name; });
  if (gone == outputs_.end()) return;
  DropCover(**gone);
  Release((*gone)->Handle);
  outputs_.erase(gone);
  rearrange_ = true;
}

// ---- surfaces ----

Surface* WaylandDisplay::ZoomSurface() const {
  for (const auto& output : outputs_) {
    if (output->Cover && output->Cover->Zoom) return output->Cover.get();
  }
  return nullptr;
}

// The zoom on the first output that takes a surface, black on the others.
void WaylandDisplay::Rearrange() {
  Output* zoomOn = nullptr;
  for (const auto& output : outputs_) {
    if (!output->Refused) {
      zoomOn = output.get();
      break;
    }
  }
  for (const auto& output : outputs_) {
    if (output->Refused) {
      DropCover(*output);
      continue;
    }
    const bool zoom = output.get() == zoomOn;
    if (output->Cover && output->Cover->Zoom != zoom) DropCover(*output);
    if (!output->Cover) MakeCover(*output, zoom);
  }
  wl_display_flush(display_);
}

void WaylandDisplay::MakeCover(Output& output, bool zoom) {
  auto surface = std::make_unique<Surface>();
  surface->Display = this;
  surface->On = &output;
  surface->Zoom = zoom;
  surface->Base = wl_compositor_create_surface(compositor_);
  if (viewporter_ && zoom) {
    surface->Viewport = wp_viewporter_get_viewport(viewporter_, surface->Base);
  }
  if (fractionalScale_ && zoom) {
    surface->Fractional =
        wp_fractional_scale_manager_v1_get_fractional_scale(fractionalScale_, surface->Base);
    wp_fractional_scale_v1_add_listener(surface->Fractional, &kFractionalListener, surface.get());
  }
  surface->Layer = zwlr_layer_shell_v1_get_layer_surface(
      layerShell_, surface->Base, output.Handle, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "quillfathom");
  zwlr_layer_surface_v1_add_listener(surface->Layer, &kLayerListener, surface.get());
  zwlr_layer_surface_v1_set_anchor(surface->Layer, kAllEdges);
  zwlr_layer_surface_v1_set_size(surface->Layer, 0, 0);
  // Over panels and bars, never moved aside by them.
  zwlr_layer_surface_v1_set_exclusive_zone(surface->Layer, -1);
  zwlr_layer_surface_v1_set_keyboard_interactivity(surface->Layer,
                                                   zoom ? kKeyboardExclusive : kKeyboardNone);
  wl_surface_commit(surface->Base);
  if (zoom) stale_ = true;
  output.Cover = std::move(surface);
}

void WaylandDisplay::DropCover(Output& output) {
  Surface* surface = output.Cover.get();
  if (!surface) return;
  if (pointerOn_ == surface) pointerOn_ = nullptr;
  if (surface->Zoom) {
    // The compositor may still hold the buffers; new ones are made for the
    // next zoom surface.
    for (ShmBuffer& buffer : buffers_) buffer.Destroy();
    if (frame_) wl_callback_destroy(frame_);
    frame_ = nullptr;
    framePending_ = false;
  }
  surface->Black.Destroy();
  if (surface->Fractional) wp_fractional_scale_v1_destroy(surface->Fractional);
  if (surface->Viewport) wp_viewport_destroy(surface->Viewport);
  zwlr_layer_surface_v1_destroy(surface->Layer);
  wl_surface_destroy(surface->Base);
  output.Cover.reset();
}

void WaylandDisplay::Configured(Surface* surface, uint32_t serial, uint32_t width,
                                uint32_t height) {
  zwlr_layer_surface_v1_ack_configure(surface->Layer, serial);
  surface->Configured = true;
  surface->Width = static_cast<int>(width);
  surface->Height = static_cast<int>(height);
  if (!opened_) return;  // Open sizes the screen first
  // The zoom is shown whole at the next present, outside the listeners.
  if (surface->Zoom) {
    stale_ = true;
  } else {
    ShowBlack(*surface);
  }
}

void WaylandDisplay::SurfaceClosed(Surface* surface) {
  surface->Closed = true;
  surface->On->Refused = true;
  rearrange_ = true;
}

// A black buffer of the output's size. (One pixel stretched over it by the
// compositor would do in less memory, but a stretch by a factor like 1080
// leaves the last rows unpainted in pixman's arithmetic.)
void WaylandDisplay::ShowBlack(Surface& surface) {
  if (!surface.Configured || surface.Width <= 0 || surface.Height <= 0) return;
  if (surface.Black.Width() != surface.Width || surface.Black.Height() != surface.Height) {
    if (!surface.Black.Create(shm_, surface.Width, surface.Height)) return;
  }
  wl_surface_attach(surface.Base, surface.Black.Buffer(), 0, 0);
  wl_surface_damage_buffer(surface.Base, 0, 0, surface.Width, surface.Height);
  wl_surface_commit(surface.Base);
}

// ---- open and close ----

bool WaylandDisplay::Open(const PlatformOptions&, std::string& error) {
  if (outputs_.empty()) {
    error = "the Wayland compositor shows no output";
    return false;
  }
  xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  Rearrange();
  Surface* zoom = ZoomSurface();
  const auto limit =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kConfigureTimeoutMs);
  while (zoom && !zoom->Configured && !zoom->Closed && std::chrono::steady_clock::now() < limit) {
    Dispatch(kWaitSliceMs);
  }
  if (!zoom || !zoom->Configured || zoom->Width <= 0 || zoom->Height <= 0) {
    error = "the Wayland compositor gave the saver no surface";
    return false;
  }
  // A fractional scale comes as the surface is made, or not at all.
  wl_display_roundtrip(display_);
  CheckConnection();
  const double scale = zoom->Scale120 ? zoom->Scale120 / 120.0 : zoom->On->Scale;
  const int width = static_cast<int>(std::lround(zoom->Width * scale));
  const int height = static_cast<int>(std::lround(zoom->Height * scale));
  SetScreenSize(width, height);
  // Nothing tells where the pointer is until it is on a surface of ours.
  cursorX_ = width / 2;
  cursorY_ = height / 2;
  InputSetCursorPosition(cursorX_, cursorY_);
  anchor_.Reset(cursorX_, cursorY_);
  opened_ = true;
  for (const auto& output : outputs_) {
    if (output->Cover && !output->Cover->Zoom) ShowBlack(*output->Cover);
  }
  watch_.Start(display_);
  PresentIfChanged();
  return true;
}

void WaylandDisplay::Close() {
  watch_.Stop();
  if (!display_) return;
  const bool broken = WaylandConnectionBroken(display_);
  if (!broken) {
    for (const auto& output : outputs_) {
      DropCover(*output);
      Release(output->Handle);
    }
    for (ShmBuffer& buffer : buffers_) buffer.Destroy();
    Release(pointer_);
    Release(keyboard_);
    Release(seat_);
    if (fractionalScale_) wp_fractional_scale_manager_v1_destroy(fractionalScale_);
    if (viewporter_) wp_viewporter_destroy(viewporter_);
    if (layerShell_) zwlr_layer_shell_v1_destroy(layerShell_);
    if (shm_) wl_shm_destroy(shm_);
    if (compositor_) wl_compositor_destroy(compositor_);
    if (registry_) wl_registry_destroy(registry_);
  }
  pointer_ = nullptr;
  keyboard_ = nullptr;
  seat_ = nullptr;
  fractionalScale_ = nullptr;
  viewporter_ = nullptr;
  layerShell_ = nullptr;
  shm_ = nullptr;
  compositor_ = nullptr;
  registry_ = nullptr;
  if (keyState_) xkb_state_unref(keyState_);
  if (keymap_) xkb_keymap_unref(keymap_);
  if (xkb_) xkb_context_unref(xkb_);
  keyState_ = nullptr;
  keymap_ = nullptr;
  xkb_ = nullptr;
  if (!broken) wl_display_roundtrip(display_);
  wl_display_disconnect(display_);
  display_ = nullptr;
  outputs_.clear();
  opened_ = false;
}

void WaylandDisplay::CheckConnection() {
  if (WaylandConnectionBroken(display_)) ExitOnLostWaylandConnection();
}

bool WaylandDisplay::Dispatch(int timeoutMs) {
  while (wl_display_prepare_read(display_) != 0) {
    if (wl_display_dispatch_pending(display_) < 0) ExitOnLostWaylandConnection();
  }
  if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(display_);
    ExitOnLostWaylandConnection();
  }
  pollfd fd{wl_display_get_fd(display_), POLLIN, 0};
  const int ready = poll(&fd, 1, timeoutMs);
  if (ready > 0) {
    if (wl_display_read_events(display_) < 0) ExitOnLostWaylandConnection();
  } else {
    wl_display_cancel_read(display_);
  }
  if (wl_display_dispatch_pending(display_) < 0) ExitOnLostWaylandConnection();
  // Outputs that came or went are covered anew here, outside the
  // listeners that told of them.
  if (rearrange_ && opened_) {
    rearrange_ = false;
    Rearrange();
  }
  return ready > 0;
}

int64_t WaylandDisplay::RefreshMicroseconds() const {
  const Surface* zoom = ZoomSurface();
  const int mhz = zoom && zoom->On->RefreshMhz > 0 ? zoom->On->RefreshMhz : kDefaultRefreshMhz;
  return std::max<int64_t>(1000, 1000000000LL / mhz);
}

// ---- presents ----

void WaylandDisplay::Pump() {
  PresentIfChanged();
  Dispatch(0);
}

bool WaylandDisplay::WaitForInput() {
  PresentIfChanged();
  const uint64_t before = inputs_;
  while (!InputTerminatePending() && inputs_ == before) {
    Dispatch(kWaitSliceMs);
    // A present put off for want of a buffer or a frame goes out now.
    PresentIfChanged();
  }
  return true;
}

void WaylandDisplay::PresentIfChanged() {
  Surface* zoom = ZoomSurface();
  if (!opened_ || !zoom || !zoom->Configured || InputTerminatePending()) return;
  if (!stale_ && ScreenGeneration() == shownGeneration_) return;
  // One present per refresh: the last one's frame first, but never longer
  // than a refresh (a compositor showing nothing sends no frames).
  if (framePending_) {
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::microseconds(RefreshMicroseconds());
    while (framePending_) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          until - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      Dispatch(static_cast<int>(left.count()));
    }
    zoom = ZoomSurface();  // an output may have gone meanwhile
    if (!zoom || !zoom->Configured) return;
  }
  // A compositor answers a frame committed while it draws the output at
  // once, though the picture shows only at the next refresh: two presents
  // in one refresh would then run the zoom too fast. Three quarters of a
  // refresh apart at least.
  const auto earliest = lastPresent_ + std::chrono::microseconds(RefreshMicroseconds() * 3 / 4);
  for (auto now = std::chrono::steady_clock::now(); now < earliest;
       now = std::chrono::steady_clock::now()) {
    Dispatch(static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(earliest - now).count() + 1));
  }
  zoom = ZoomSurface();
  if (!zoom || !zoom->Configured) return;
  if (PresentZoom()) {
    lastPresent_ = std::chrono::steady_clock::now();
    shownGeneration_ = ScreenGeneration();
    stale_ = false;
    RefreshPresented();
  }
}

ShmBuffer* WaylandDisplay::FreeBuffer() {
  const int width = ScreenPixelWidth();
  const int height = ScreenPixelHeight();
  for (ShmBuffer& buffer : buffers_) {
    if (buffer.Buffer() && !buffer.Busy()) return &buffer;
  }
  for (ShmBuffer& buffer : buffers_) {
    if (!buffer.Buffer()) return buffer.Create(shm_, width, height) ? &buffer : nullptr;
  }
  return nullptr;
}

// Whether a present after `present` (up to this one) changed all of `area`.
bool WaylandDisplay::CopiedLater(const ScreenArea& area, uint64_t present) const {
  for (uint64_t later = present + 1; later <= presents_; ++later) {
    const ScreenChanges& changes = history_[later % kHistory];
    for (int i = 0; i < changes.Count(); ++i) {
      const ScreenArea& c = changes[i];
      if (c.x <= area.x && c.y <= area.y && c.x + c.width >= area.x + area.width &&
          c.y + c.height >= area.y + area.height) {
        return true;
      }
    }
  }
  return false;
}

bool WaylandDisplay::PresentZoom() {
  Surface& zoom = *ZoomSurface();
  ShmBuffer* buffer = FreeBuffer();
  if (!buffer) return false;
  const int width = ScreenPixelWidth();
  const int height = ScreenPixelHeight();
  const uint32_t* pixels = ScreenPixels();
  ++presents_;
  ScreenChanges& now = history_[presents_ % kHistory];
  now = TakeScreenChanges();
  if (stale_) {
    now.Clear();
    now.Add(0, 0, width, height, width, height);
  }
  auto copy = [&](const ScreenArea& area) {
    for (int y = area.y; y < area.y + area.height; ++y) {
      std::memcpy(buffer->Pixels() + static_cast<size_t>(y) * width + area.x,
                  pixels + static_cast<size_t>(y) * width + area.x,
                  static_cast<size_t>(area.width) * 4);
    }
  };
  // Everything drawn since this buffer was last drawn into, each part once:
  // a step draws the same canvas rectangle as the one before.
  if (buffer->DrawnAt == 0 || presents_ - buffer->DrawnAt >= kHistory) {
    copy(ScreenArea{0, 0, width, height});
  } else {
    for (uint64_t p = buffer->DrawnAt + 1; p <= presents_; ++p) {
      const ScreenChanges& changes = history_[p % kHistory];
      for (int i = 0; i < changes.Count(); ++i) {
        if (!CopiedLater(changes[i], p)) copy(changes[i]);
      }
    }
  }
  buffer->DrawnAt = presents_;

  if (zoom.Viewport) {
    wp_viewport_set_destination(zoom.Viewport, zoom.Width, zoom.Height);
  } else if (width == zoom.Width * zoom.On->Scale && height == zoom.Height * zoom.On->Scale) {
    wl_surface_set_buffer_scale(zoom.Base, zoom.On->Scale);
  }
  wl_surface_attach(zoom.Base, buffer->Buffer(), 0, 0);
  for (int i = 0; i < now.Count(); ++i) {
    wl_surface_damage_buffer(zoom.Base, now[i].x, now[i].y, now[i].width, now[i].height);
  }
  if (frame_) wl_callback_destroy(frame_);  // a frame not waited out
  frame_ = wl_surface_frame(zoom.Base);
  wl_callback_add_listener(frame_, &kFrameListener, this);
  framePending_ = true;
  wl_surface_commit(zoom.Base);
  buffer->MarkBusy();
  if (wl_display_flush(display_) < 0 && errno != EAGAIN) ExitOnLostWaylandConnection();
  return true;
}

// ---- input ----

void WaylandDisplay::Capabilities(uint32_t capabilities) {
  const bool hasPointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  const bool hasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  if (hasPointer && !pointer_) {
    pointer_ = wl_seat_get_pointer(seat_);
    wl_pointer_add_listener(pointer_, &kPointerListener, this);
  } else if (!hasPointer && pointer_) {
    Release(pointer_);
    pointer_ = nullptr;
    pointerOn_ = nullptr;
  }
  if (hasKeyboard && !keyboard_) {
    keyboard_ = wl_seat_get_keyboard(seat_);
    wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
  } else if (!hasKeyboard && keyboard_) {
    Release(keyboard_);
    keyboard_ = nullptr;
  }
}

void WaylandDisplay::PointerEnter(uint32_t serial, wl_surface* surface, wl_fixed_t x,
                                  wl_fixed_t y) {
  // No cursor over any surface of ours.
  wl_pointer_set_cursor(pointer_, serial, nullptr, 0, 0);
  pointerOn_ = nullptr;
  for (const auto& output : outputs_) {
    if (output->Cover && output->Cover->Base == surface) pointerOn_ = output->Cover.get();
  }
  PointerMotion(x, y);
}

// Surface positions in the compositor's layout, in the screen's pixels.
void WaylandDisplay::PointerMotion(wl_fixed_t x, wl_fixed_t y) {
  const Surface* zoom = ZoomSurface();
  if (!pointerOn_ || !zoom || zoom->Width <= 0) return;
  const double perPoint = static_cast<double>(ScreenPixelWidth()) / zoom->Width;
  const double layoutX = pointerOn_->On->X - zoom->On->X + wl_fixed_to_double(x);
  const double layoutY = pointerOn_->On->Y - zoom->On->Y + wl_fixed_to_double(y);
  PointerAt(static_cast<int>(std::floor(layoutX * perPoint)),
            static_cast<int>(std::floor(layoutY * perPoint)));
}

void WaylandDisplay::PointerAt(int x, int y) {
  ++inputs_;
  int programX = 0;
  int programY = 0;
  anchor_.Place(x, y, programX, programY);
  if (programX == cursorX_ && programY == cursorY_) return;
  cursorX_ = programX;
  cursorY_ = programY;
  InputMouseMove(programX, programY);
}

void WaylandDisplay::PointerButton(uint32_t button, uint32_t state) {
  ++inputs_;
  MouseButton which = MouseButton::Left;
  switch (button) {
    case BTN_LEFT: which = MouseButton::Left; break;
    case BTN_RIGHT: which = MouseButton::Right; break;
    case BTN_MIDDLE: which = MouseButton::Middle; break;
    default: return;
  }
  if (state == WL_POINTER_BUTTON_STATE_PRESSED) {
    InputButtonDown(which);
  } else {
    InputButtonUp(which);
  }
}

void WaylandDisplay::Keymap(uint32_t format, int fd, uint32_t size) {
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || !xkb_) {
    close(fd);
    return;
  }
  void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (text == MAP_FAILED) return;
  xkb_keymap* keymap = xkb_keymap_new_from_string(xkb_, static_cast<const char*>(text),
                                                  XKB_KEYMAP_FORMAT_TEXT_V1,
                                                  XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, size);
  if (!keymap) return;
  if (keyState_) xkb_state_unref(keyState_);
  if (keymap_) xkb_keymap_unref(keymap_);
  keymap_ = keymap;
  keyState_ = xkb_state_new(keymap_);
}

void WaylandDisplay::Modifiers(uint32_t depressed, uint32_t latched, uint32_t locked,
                               uint32_t group) {
  if (keyState_) xkb_state_update_mask(keyState_, depressed, latched, locked, 0, 0, group);
}

void WaylandDisplay::Key(uint32_t key, uint32_t state) {
  ++inputs_;
  // Key numbers are the kernel's; xkb counts from 8.
  const uint32_t symbol = keyState_ ? xkb_state_key_get_one_sym(keyState_, key + 8) : 0;
  const WPARAM code = VirtualKeyOfXkb(symbol, key);
  const bool alt = keyState_ && xkb_state_mod_name_is_active(keyState_, XKB_MOD_NAME_ALT,
                                                             XKB_STATE_MODS_EFFECTIVE) > 0;
  if (state == WL_KEYBOARD_KEY_STATE_PRESSED) {
    InputKeyDown(code, alt);
  } else {
    InputKeyUp(code, alt);
  }
}

// ---- the rest of the seam ----

int WaylandDisplay::ShowMessageBox(const std::string& utf8Text, const std::string& utf8Caption,
                                   UINT style) {
  // Nobody could answer a box under the cover; it goes to stderr.
  PrintMessageBox(utf8Text, utf8Caption);
  return MessageBoxDefaultButton(style);
}

void WaylandDisplay::WarpCursor(int x, int y) {
  // Wayland lets no client move the pointer: a scripted move is the
  // program's alone, and the real pointer is measured anew from it.
  anchor_.Reset(x, y);
  cursorX_ = x;
  cursorY_ = y;
}

}  // namespace

std::unique_ptr<DisplayBackend> OpenWaylandDisplay(const PlatformOptions& options,
                                                   std::string& error) {
  error.clear();
  auto display = std::make_unique<WaylandDisplay>();
  if (!display->Connect()) return nullptr;
  if (!display->Open(options, error)) return nullptr;
  return display;
}
