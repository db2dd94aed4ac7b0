// The layer-shell backend: the connection, the compositor's globals and the
// run's loop over them. Its rooms: the outputs and their layout
// (wayland_outputs.h), the covers over them and the zoom's presents
// (wayland_surfaces.h, wayland_present.h), the seat (wayland_seat.h).
//
// Each output gets an overlay-layer surface anchored to all four edges; the
// first output's shows the device's screen, the others black. The screen
// is made once, at the first output's size in real pixels; should that
// output go, the next one takes the zoom, the same screen shown on it.
//
// Outputs that change (a new scale or mode, an output added or removed) are
// no input: the covers are laid out anew, the cursor is hidden again (a
// compositor may show its own after such a change without a new enter) and
// the next pointer position only anchors (pointer_anchor.h), for the
// compositor may have moved the pointer. Pointer positions are taken in the
// desktop's layout, each output at its logical place, and scaled to the
// screen's pixels, so that a move across the border of two outputs counts
// as the same move on one.
//
// A lost connection ends the run at once, wherever the program is
// (connection_loss.h).
#include "platform/wayland/wayland_display.h"

#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>

#include "fractional-scale-v1-client.h"
#include "layer-shell-client.h"
#include "platform/device/gdi.h"
#include "platform/device/screen_fade.h"
#include "platform/framework/input.h"
#include "platform/framework/pointer_anchor.h"
#include "platform/framework/step_clock.h"
#include "platform/services/options.h"
#include "platform/services/services.h"
#include "platform/wayland/connection_loss.h"
#include "platform/wayland/wayland_outputs.h"
#include "platform/wayland/wayland_present.h"
#include "platform/wayland/wayland_seat.h"
#include "platform/wayland/wayland_surfaces.h"
#include "viewporter-client.h"
#include "xdg-output-unstable-v1-client.h"

namespace {

constexpr int kWaitSliceMs = 100;
// The first configure of the zoom surface is waited for this long.
constexpr int kConfigureTimeoutMs = 5000;
// After outputs change, the compositor's reports of where it put the
// pointer (an enter on another output when one went, a motion when one
// was scaled) come within this long.
constexpr auto kSettleTime = std::chrono::milliseconds(250);

class WaylandDisplay final : public DisplayBackend, private SeatOwner {
 public:
  WaylandDisplay() : seat_(*this), covers_(globals_), presents_(globals_) {}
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

  // ---- what the registry's listener calls ----
  void Global(wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
  void GlobalRemoved(uint32_t name);

 private:
  // SeatOwner
  void PointerAt(wl_surface* surface, double x, double y) override;
  void PointerLeft() override {}
  void KeyboardLeft(wl_surface* surface) override;
  void InputCame() override { ++inputs_; }

  void PresentIfChanged();
  // Reads and dispatches what the compositor sent, waiting at most
  // `timeoutMs` for it; true when anything came. A broken connection ends
  // the run here.
  bool Dispatch(int timeoutMs);
  void CheckConnection();
  // After the listeners: outputs and covers that changed are laid out
  // anew, then the pointer's last position is judged.
  void FollowChanges();
  void PlacePointer();
  bool RealPosition(wl_surface* surface, double x, double y, int& realX, int& realY) const;
  void Reanchor();

  // Set as the globals are bound; the rooms below see them.
  WaylandGlobals globals_;
  wl_registry* registry_ = nullptr;
  WaylandOutputs outputs_;
  WaylandSeat seat_;
  WaylandCovers covers_;
  ZoomPresents presents_;
  // Offered where the compositor can lock the session itself: a lock then
  // takes the keyboard from every other surface.
  bool lockOffered_ = false;
  bool opened_ = false;
  const CoverSurface* shownOn_ = nullptr;  // the zoom cover last presented on

  // The pointer's last report, judged once the events that came with it are
  // dispatched (an output that went may have moved it).
  bool pointerPending_ = false;
  wl_surface* pointerSurface_ = nullptr;
  double pointerX_ = 0;
  double pointerY_ = 0;
  PointerAnchor anchor_;
  // Until then the pointer's reports only anchor.
  std::chrono::steady_clock::time_point settledAt_{};
  int cursorX_ = 0;
  int cursorY_ = 0;
  // Bumped by every input event, so a wait knows when one came.
  uint64_t inputs_ = 0;

  WaylandConnectionWatch watch_;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
  static_cast<WaylandDisplay*>(data)->Global(registry, name, interface, version);
}
void OnGlobalRemove(void* data, wl_registry*, uint32_t name) {
  static_cast<WaylandDisplay*>(data)->GlobalRemoved(name);
}
const wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemove};

template <typename T>
T* Bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered,
        uint32_t wanted) {
  return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

// ---- connection ----

bool WaylandDisplay::Connect() {
  globals_.Display = wl_display_connect(nullptr);
  if (!globals_.Display) return false;
  registry_ = wl_display_get_registry(globals_.Display);
  wl_registry_add_listener(registry_, &kRegistryListener, this);
  // The globals, then what the bound outputs say of themselves.
  if (wl_display_roundtrip(globals_.Display) < 0 || !globals_.LayerShell ||
      !globals_.Compositor || !globals_.Shm) {
    return false;
  }
  return wl_display_roundtrip(globals_.Display) >= 0;
}

void WaylandDisplay::Global(wl_registry* registry, uint32_t name, const char* interface,
                            uint32_t version) {
  const std::string_view which(interface);
  if (which == wl_compositor_interface.name) {
    // Version 4 damages in buffer pixels.
    if (version >= 4) {
      globals_.Compositor =
          Bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
    }
  } else if (which == wl_shm_interface.name) {
    globals_.Shm = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
  } else if (which == wl_seat_interface.name) {
    seat_.Bind(registry, name, version);
  } else if (which == zwlr_layer_shell_v1_interface.name) {
    globals_.LayerShell =
        Bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version, 1);
  } else if (which == wp_viewporter_interface.name) {
    globals_.Viewporter = Bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
  } else if (which == wp_fractional_scale_manager_v1_interface.name) {
    globals_.FractionalScale = Bind<wp_fractional_scale_manager_v1>(
        registry, name, &wp_fractional_scale_manager_v1_interface, version, 1);
  } else if (which == zxdg_output_manager_v1_interface.name) {
    // Version 2 sends the logical size and position of each output.
    if (version >= 2) {
      outputs_.UseXdgOutputs(Bind<zxdg_output_manager_v1>(
          registry, name, &zxdg_output_manager_v1_interface, version, 3));
    }
  } else if (which == "ext_session_lock_manager_v1") {
    lockOffered_ = true;
  } else if (which == wl_output_interface.name && version >= 2) {
    outputs_.Add(registry, name, version);
  }
}

void WaylandDisplay::GlobalRemoved(uint32_t name) {
  for (const auto& output : outputs_.All()) {
    if (output->Name != name) continue;
    const CoverSurface* zoom = covers_.Zoom();
    if (zoom && zoom->On == output.get()) presents_.Drop();
    covers_.Drop(output.get());
    break;
  }
  outputs_.Remove(name);
}

// ---- open and close ----

bool WaylandDisplay::Open(const PlatformOptions&, std::string& error) {
  if (outputs_.Empty()) {
    error = "the Wayland compositor shows no output";
    return false;
  }
  covers_.Arrange(outputs_.All());
  const CoverSurface* zoom = covers_.Zoom();
  const auto limit =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kConfigureTimeoutMs);
  while (zoom && !zoom->Configured && !zoom->Closed && std::chrono::steady_clock::now() < limit) {
    Dispatch(kWaitSliceMs);
    zoom = covers_.Zoom();
  }
  if (!zoom || !zoom->Configured || zoom->Width <= 0 || zoom->Height <= 0) {
    error = "the Wayland compositor gave the saver no surface";
    return false;
  }
  // A fractional scale comes as the surface is made, or not at all.
  wl_display_roundtrip(globals_.Display);
  CheckConnection();
  const int width = zoom->RealWidth();
  const int height = zoom->RealHeight();
  SetScreenSize(width, height);
  // A fade's presents keep to the zoom's steps: at most 60 a second.
  const int64_t refresh = presents_.RefreshMicroseconds(zoom);
  SetScreenFadeFrames(static_cast<int>(
      std::min<int64_t>(static_cast<int64_t>(kZoomStepsPerSecond), 1000000 / refresh)));
  // Nothing tells where the pointer is until it is on a surface of ours.
  cursorX_ = width / 2;
  cursorY_ = height / 2;
  InputSetCursorPosition(cursorX_, cursorY_);
  anchor_.Reset(cursorX_, cursorY_);
  opened_ = true;
  outputs_.TakeChanges();
  covers_.TakeChanges();
  covers_.ShowBlackOnes();
  watch_.Start(globals_.Display);
  PresentIfChanged();
  return true;
}

void WaylandDisplay::Close() {
  watch_.Stop();
  if (!globals_.Display) return;
  const bool broken = WaylandConnectionBroken(globals_.Display);
  if (!broken) {
    covers_.DropAll();
    presents_.Drop();
    outputs_.Release();
    seat_.Release();
    if (globals_.FractionalScale) wp_fractional_scale_manager_v1_destroy(globals_.FractionalScale);
    if (globals_.Viewporter) wp_viewporter_destroy(globals_.Viewporter);
    if (globals_.LayerShell) zwlr_layer_shell_v1_destroy(globals_.LayerShell);
    if (globals_.Shm) wl_shm_destroy(globals_.Shm);
    if (globals_.Compositor) wl_compositor_destroy(globals_.Compositor);
    if (registry_) wl_registry_destroy(registry_);
    wl_display_roundtrip(globals_.Display);
  } else {
    presents_.Forget();
    outputs_.Forget();
    seat_.Forget();
  }
  wl_display_disconnect(globals_.Display);
  globals_ = WaylandGlobals{};
  registry_ = nullptr;
  opened_ = false;
}

void WaylandDisplay::CheckConnection() {
  if (WaylandConnectionBroken(globals_.Display)) ExitOnLostWaylandConnection();
}

bool WaylandDisplay::Dispatch(int timeoutMs) {
  wl_display* display = globals_.Display;
  while (wl_display_prepare_read(display) != 0) {
    if (wl_display_dispatch_pending(display) < 0) ExitOnLostWaylandConnection();
  }
  if (wl_display_flush(display) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(display);
    ExitOnLostWaylandConnection();
  }
  pollfd fd{wl_display_get_fd(display), POLLIN, 0};
  const int ready = poll(&fd, 1, timeoutMs);
  if (ready > 0) {
    if (wl_display_read_events(display) < 0) ExitOnLostWaylandConnection();
  } else {
    wl_display_cancel_read(display);
  }
  if (wl_display_dispatch_pending(display) < 0) ExitOnLostWaylandConnection();
  if (opened_) {
    FollowChanges();
    PlacePointer();
  }
  return ready > 0;
}

// ---- output changes ----

void WaylandDisplay::FollowChanges() {
  const bool outputsChanged = outputs_.TakeChanges();
  const bool coversChanged = covers_.TakeChanges();
  if (!outputsChanged && !coversChanged) return;
  covers_.Arrange(outputs_.All());
  covers_.TakeChanges();  // what Arrange made is followed from its configure on
  // Whatever moved, the screen is shown whole again where the zoom is now.
  presents_.Invalidate();
  seat_.HideCursor();
  Reanchor();
  settledAt_ = std::chrono::steady_clock::now() + kSettleTime;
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
  const CoverSurface* zoom = covers_.Zoom();
  if (!opened_ || !zoom || !zoom->Configured || InputTerminatePending()) return;
  if (zoom != shownOn_) {
    presents_.Drop();
    shownOn_ = zoom;
  }
  if (!presents_.Due()) return;
  // One present per refresh: the last one's frame first, but never longer
  // than a refresh (a compositor showing nothing sends no frames).
  if (presents_.FramePending()) {
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::microseconds(presents_.RefreshMicroseconds(zoom));
    while (presents_.FramePending()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          until - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      Dispatch(static_cast<int>(left.count()));
    }
  }
  const auto earliest = presents_.Earliest();
  for (auto now = std::chrono::steady_clock::now(); now < earliest;
       now = std::chrono::steady_clock::now()) {
    Dispatch(static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(earliest - now).count() + 1));
  }
  // An output may have gone meanwhile.
  CoverSurface* now = covers_.Zoom();
  if (!now || now != shownOn_ || !now->Configured) return;
  if (presents_.Present(*now)) RefreshPresented();
}

// ---- input ----

void WaylandDisplay::PointerAt(wl_surface* surface, double x, double y) {
  ++inputs_;
  pointerPending_ = true;
  pointerSurface_ = surface;
  pointerX_ = x;
  pointerY_ = y;
}

// The pointer's place in the layout, in the screen's pixels as the zoom's
// output shows them; false when the surface is none of the covers.
bool WaylandDisplay::RealPosition(wl_surface* surface, double x, double y, int& realX,
                                  int& realY) const {
  const CoverSurface* on = covers_.Of(surface);
  const CoverSurface* zoom = covers_.Zoom();
  if (!on || !zoom || zoom->Width <= 0 || zoom->Height <= 0) return false;
  const ScreenPlacement place = PlaceScreen(*zoom, ScreenPixelWidth(), ScreenPixelHeight());
  const double perPointX = static_cast<double>(place.BufferWidth) / zoom->Width;
  const double perPointY = static_cast<double>(place.BufferHeight) / zoom->Height;
  realX = static_cast<int>(std::floor((on->On->X - zoom->On->X + x) * perPointX)) - place.OffsetX;
  realY = static_cast<int>(std::floor((on->On->Y - zoom->On->Y + y) * perPointY)) - place.OffsetY;
  return true;
}

// The pointer's last report where it is now, in the layout as it is now:
// no move, only the anchor.
void WaylandDisplay::Reanchor() {
  anchor_.Reset(cursorX_, cursorY_);
  int realX = 0;
  int realY = 0;
  int x = 0;
  int y = 0;
  if (RealPosition(pointerSurface_, pointerX_, pointerY_, realX, realY)) {
    anchor_.Place(realX, realY, x, y);
  }
}

void WaylandDisplay::PlacePointer() {
  if (!pointerPending_) return;
  pointerPending_ = false;
  // What the compositor reports just after outputs changed is where it
  // put the pointer, no move of the user's.
  if (std::chrono::steady_clock::now() < settledAt_) {
    Reanchor();
    return;
  }
  int realX = 0;
  int realY = 0;
  if (!RealPosition(pointerSurface_, pointerX_, pointerY_, realX, realY)) return;
  int x = 0;
  int y = 0;
  anchor_.Place(realX, realY, x, y);
  if (x == cursorX_ && y == cursorY_) return;
  cursorX_ = x;
  cursorY_ = y;
  InputMouseMove(x, y);
}

// Where the compositor can lock the session, nothing but a lock takes the
// keyboard from an overlay surface that holds it exclusively: the saver
// ends, as for a key, rather than stay drawn under the lock.
void WaylandDisplay::KeyboardLeft(wl_surface* surface) {
  const CoverSurface* zoom = covers_.Zoom();
  if (!lockOffered_ || !opened_ || !zoom || covers_.Of(surface) != zoom) return;
  ++inputs_;
  InputTerminateRequest();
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
