// The layer-shell backend: the connection, the compositor's globals and the
// run's loop over them. Its rooms: the outputs and their layout
// (wayland_outputs.h, output_layout.h), the covers over them and their
// presents (wayland_surfaces.h, wayland_present.h), the seat
// (wayland_seat.h).
//
// Each output gets an overlay-layer surface anchored to all four edges,
// and is a monitor: the screen is the outputs side by side in real pixels,
// the primary first (output_layout.h), and each surface shows its output's
// part of it, presented on its own when that part changed.
//
// Outputs that change (a new scale or mode, an output added or removed) are
// no input: the covers and the screen are laid out anew and the program is
// told (InputDisplayChanged), the cursor is hidden again (a compositor may
// show its own after such a change without a new enter) and the next
// pointer position only anchors (pointer_anchor.h), for the compositor may
// have moved the pointer. A pointer position on a surface is mapped into
// its output's part of the screen; outputs beside one another in the
// desktop are beside one another on the screen, so that a move across the
// border of two outputs counts as the same move on one.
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
#include "platform/wayland/output_layout.h"
#include "platform/wayland/wayland_outputs.h"
#include "platform/wayland/wayland_present.h"
#include "platform/wayland/wayland_seat.h"
#include "platform/wayland/wayland_surfaces.h"
#include "viewporter-client.h"
#include "xdg-output-unstable-v1-client.h"

namespace {

constexpr int kWaitSliceMs = 100;
// The first configures of the surfaces are waited for this long.
constexpr int kConfigureTimeoutMs = 5000;
// After outputs change, the compositor's reports of where it put the
// pointer (an enter on another output when one went, a motion when one
// was scaled) come within this long.
constexpr auto kSettleTime = std::chrono::milliseconds(250);
// Where the pointer is comes within this long of the surfaces' first
// presents; without it the program's cursor starts at a guess.
constexpr auto kFirstPointerTime = std::chrono::milliseconds(300);
constexpr int kFirstPointerSliceMs = 10;

class WaylandDisplay final : public DisplayBackend, private SeatOwner {
 public:
  WaylandDisplay() : seat_(*this), covers_(globals_) {}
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
  std::vector<RECT> Monitors() const override { return monitors_; }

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
  // The screen and the covers' parts of it, for the covers as they are now;
  // true when the monitors changed (the screen is then made anew).
  bool LayOut();
  // Every cover that has changes to show, and its frame: whether one is due,
  // whether one waits for its frame, and the earliest time of the next
  // present.
  struct Pending {
    bool Due = false;
    bool FrameWaits = false;
    std::chrono::steady_clock::time_point Earliest{};
  };
  Pending Survey() const;
  // Reads and dispatches what the compositor sent, waiting at most
  // `timeoutMs` for it; true when anything came. A broken connection ends
  // the run here.
  bool Dispatch(int timeoutMs);
  void CheckConnection();
  // After the listeners: outputs and covers that changed are laid out
  // anew, then the pointer's last position is judged.
  void FollowChanges();
  void PlacePointer();
  void StartWherePointerIs();
  bool RealPosition(wl_surface* surface, double x, double y, int& realX, int& realY) const;
  ScreenPlacement PixelsPerPoint(const CoverSurface& on, double& perPointX,
                                 double& perPointY) const;
  // The last report judged is the one now.
  void JudgedHere();
  void Reanchor();

  // Set as the globals are bound; the rooms below see them.
  WaylandGlobals globals_;
  wl_registry* registry_ = nullptr;
  WaylandOutputs outputs_;
  WaylandSeat seat_;
  WaylandCovers covers_;
  // The monitors, the primary first: the covers' parts.
  std::vector<RECT> monitors_;
  // Offered where the compositor can lock the session itself: a lock then
  // takes the keyboard from every other surface.
  bool lockOffered_ = false;
  bool opened_ = false;

  // The pointer's last report, judged once the events that came with it are
  // dispatched (an output that went may have moved it).
  bool pointerPending_ = false;
  wl_surface* pointerSurface_ = nullptr;
  double pointerX_ = 0;
  double pointerY_ = 0;
  // The last report judged: a crossing to another output is measured from
  // it in the desktop's layout.
  wl_surface* judgedSurface_ = nullptr;
  double judgedX_ = 0;
  double judgedY_ = 0;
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
  // Every output's surface, or what the compositor says of it.
  auto waiting = [this] {
    return std::any_of(covers_.All().begin(), covers_.All().end(),
                       [](const std::unique_ptr<CoverSurface>& c) { return !c->Configured && !c->Closed; });
  };
  const auto limit =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kConfigureTimeoutMs);
  while (waiting() && std::chrono::steady_clock::now() < limit) Dispatch(kWaitSliceMs);
  const CoverSurface* primary = covers_.Primary();
  if (!primary || !primary->Configured || primary->Width <= 0 || primary->Height <= 0) {
    error = "the Wayland compositor gave the saver no surface";
    return false;
  }
  // A fractional scale comes as the surface is made, or not at all.
  wl_display_roundtrip(globals_.Display);
  CheckConnection();
  LayOut();
  // Nothing tells where the pointer is until it is on a surface of ours.
  const RECT& first = monitors_.front();
  cursorX_ = (first.left + first.right) / 2;
  cursorY_ = (first.top + first.bottom) / 2;
  InputSetCursorPosition(cursorX_, cursorY_);
  anchor_.Reset(cursorX_, cursorY_);
  opened_ = true;
  outputs_.TakeChanges();
  covers_.TakeChanges();
  watch_.Start(globals_.Display);
  PresentIfChanged();
  StartWherePointerIs();
  return true;
}

// With every output covered, the compositor tells where the pointer is as
// soon as the surfaces show: the program's cursor starts there, on the
// monitor it is really on, and not at a guess.
void WaylandDisplay::StartWherePointerIs() {
  if (!seat_.HasPointer()) return;
  const auto limit = std::chrono::steady_clock::now() + kFirstPointerTime;
  while (!pointerSurface_ && std::chrono::steady_clock::now() < limit) Dispatch(kFirstPointerSliceMs);
  int realX = 0;
  int realY = 0;
  if (!pointerSurface_ || !RealPosition(pointerSurface_, pointerX_, pointerY_, realX, realY)) return;
  cursorX_ = realX;
  cursorY_ = realY;
  JudgedHere();
  InputSetCursorPosition(realX, realY);
  anchor_.Reset(realX, realY);
  int x = 0;
  int y = 0;
  anchor_.Place(realX, realY, x, y);
}

bool WaylandDisplay::LayOut() {
  std::vector<CoverSurface*> laid;
  std::vector<LaidOutput> sizes;
  for (const auto& output : outputs_.All()) {
    for (const auto& cover : covers_.All()) {
      if (cover->On != output.get() || !cover->Configured || cover->Closed) continue;
      laid.push_back(cover.get());
      sizes.push_back(LaidOutput{output->X, output->Y, cover->RealWidth(), cover->RealHeight()});
    }
  }
  const OutputLayout layout = LayOutOutputs(sizes);
  std::vector<RECT> monitors;
  for (size_t i : layout.Order) monitors.push_back(layout.Parts[i]);
  if (monitors.empty()) monitors.push_back(RECT{});
  auto same = [](const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  };
  const bool changed = monitors.size() != monitors_.size() ||
                       !std::equal(monitors.begin(), monitors.end(), monitors_.begin(), same);
  if (changed) {
    monitors_ = std::move(monitors);
    SetScreenSize(layout.Width, layout.Height);
    // A crossing measured in the desktop's layout may take the cursor
    // beyond the screen's edges (outputs stacked in the desktop stand side
    // by side on the screen), as far as the screen is wide or high.
    auto within = [](int v) { return static_cast<int16_t>(std::clamp(v, -32767, 32767)); };
    InputSetDesktopArea(RECT{within(-layout.Width), within(-layout.Height),
                             within(2 * layout.Width), within(2 * layout.Height)});
    // A fade's presents keep to the zoom's steps: at most 60 a second.
    const CoverSurface* primary = covers_.Primary();
    const int64_t refresh = RefreshMicroseconds(primary ? primary->On : nullptr);
    SetScreenFadeFrames(static_cast<int>(
        std::min<int64_t>(static_cast<int64_t>(kZoomStepsPerSecond), 1000000 / refresh)));
  }
  for (const auto& cover : covers_.All()) {
    const auto at = std::find(laid.begin(), laid.end(), cover.get());
    cover->Shown->ShowPart(at == laid.end() ? RECT{} : layout.Parts[at - laid.begin()]);
    if (!cover->Shown->HasPart()) covers_.ShowBlack(*cover);
  }
  return changed;
}

void WaylandDisplay::Close() {
  watch_.Stop();
  if (!globals_.Display) return;
  const bool broken = WaylandConnectionBroken(globals_.Display);
  if (!broken) {
    covers_.DropAll();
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
    for (const auto& cover : covers_.All()) cover->Shown->Forget();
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
  const bool monitorsChanged = LayOut();
  // Whatever moved, every part is shown whole again.
  for (const auto& cover : covers_.All()) cover->Shown->Invalidate();
  seat_.HideCursor();
  Reanchor();
  settledAt_ = std::chrono::steady_clock::now() + kSettleTime;
  if (monitorsChanged) InputDisplayChanged();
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

WaylandDisplay::Pending WaylandDisplay::Survey() const {
  Pending pending;
  for (const auto& cover : covers_.All()) {
    if (!cover->Configured || cover->Closed || !cover->Shown->Due()) continue;
    pending.Due = true;
    pending.FrameWaits = pending.FrameWaits || cover->Shown->FramePending();
    pending.Earliest = std::max(pending.Earliest, cover->Shown->Earliest());
  }
  return pending;
}

void WaylandDisplay::PresentIfChanged() {
  if (!opened_ || InputTerminatePending()) return;
  const ScreenChanges changes = TakeScreenChanges();
  for (const auto& cover : covers_.All()) {
    cover->Shown->Note(changes);
    if (ScreenFadingIn(cover->Shown->Part())) cover->Shown->Invalidate();
  }
  if (!Survey().Due) return;
  // One present per refresh: the last ones' frames first, but never longer
  // than a refresh (a compositor showing nothing sends no frames). The
  // covers are looked at anew after each dispatch: an output may go.
  const CoverSurface* primary = covers_.Primary();
  const auto until = std::chrono::steady_clock::now() +
                     std::chrono::microseconds(RefreshMicroseconds(primary ? primary->On : nullptr));
  for (auto now = std::chrono::steady_clock::now(); Survey().FrameWaits && now < until;
       now = std::chrono::steady_clock::now()) {
    Dispatch(static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count() + 1));
  }
  for (auto now = std::chrono::steady_clock::now(); now < Survey().Earliest;
       now = std::chrono::steady_clock::now()) {
    Dispatch(static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Survey().Earliest - now).count() + 1));
  }
  if (InputTerminatePending()) return;
  // A fade goes one step further with each refresh shown.
  bool fades = false;
  for (const auto& cover : covers_.All()) {
    fades = fades || (cover->Shown->Due() && ScreenFadingIn(cover->Shown->Part()));
  }
  if (fades) AdvanceScreenFade();
  bool presented = false;
  for (const auto& cover : covers_.All()) {
    if (!cover->Configured || cover->Closed || !cover->Shown->Due() || cover->Shown->FramePending()) {
      continue;
    }
    presented = cover->Shown->Present(cover->Target()) || presented;
  }
  if (presented) RefreshPresented();
}

// ---- input ----

void WaylandDisplay::PointerAt(wl_surface* surface, double x, double y) {
  ++inputs_;
  pointerPending_ = true;
  pointerSurface_ = surface;
  pointerX_ = x;
  pointerY_ = y;
}

// The screen's pixels per logical point on `on`, which shows a part.
ScreenPlacement WaylandDisplay::PixelsPerPoint(const CoverSurface& on, double& perPointX,
                                               double& perPointY) const {
  const RECT& part = on.Shown->Part();
  const ScreenPlacement place =
      PlacePart(on.Target(), part.right - part.left, part.bottom - part.top);
  perPointX = static_cast<double>(place.BufferWidth) / on.Width;
  perPointY = static_cast<double>(place.BufferHeight) / on.Height;
  return place;
}

// The pointer's place on the screen: its position on a cover mapped into
// that cover's part; false when the surface is none of the covers, or
// shows none of the screen.
bool WaylandDisplay::RealPosition(wl_surface* surface, double x, double y, int& realX,
                                  int& realY) const {
  const CoverSurface* on = covers_.Of(surface);
  if (!on || on->Width <= 0 || on->Height <= 0 || !on->Shown->HasPart()) return false;
  double perPointX = 0;
  double perPointY = 0;
  const ScreenPlacement place = PixelsPerPoint(*on, perPointX, perPointY);
  const RECT& part = on->Shown->Part();
  realX = part.left + static_cast<int>(std::floor(x * perPointX)) - place.OffsetX;
  realY = part.top + static_cast<int>(std::floor(y * perPointY)) - place.OffsetY;
  return true;
}

void WaylandDisplay::JudgedHere() {
  judgedSurface_ = pointerSurface_;
  judgedX_ = pointerX_;
  judgedY_ = pointerY_;
}

// The pointer's last report where it is now, in the layout as it is now:
// no move, only the anchor.
void WaylandDisplay::Reanchor() {
  JudgedHere();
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
  // A crossing from one output to another moves the cursor as far as the
  // desktop measures: outputs side by side on the screen may stand
  // otherwise in the desktop (stacked, at other heights or scales), and
  // their parts' places would make a jump of a small move.
  const CoverSurface* on = covers_.Of(pointerSurface_);
  const CoverSurface* from = covers_.Of(judgedSurface_);
  if (anchor_.Anchored() && from && on != from && on->On->Width > 0 && from->On->Width > 0) {
    double perPointX = 0;
    double perPointY = 0;
    PixelsPerPoint(*on, perPointX, perPointY);
    const double dx = on->On->X + pointerX_ - (from->On->X + judgedX_);
    const double dy = on->On->Y + pointerY_ - (from->On->Y + judgedY_);
    anchor_.Reset(cursorX_ + static_cast<int>(std::lround(dx * perPointX)),
                  cursorY_ + static_cast<int>(std::lround(dy * perPointY)));
  }
  JudgedHere();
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
  const CoverSurface* primary = covers_.Primary();
  if (!lockOffered_ || !opened_ || !primary || covers_.Of(surface) != primary) return;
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
