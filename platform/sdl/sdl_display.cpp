// The display backend on SDL2: a borderless window over the primary
// monitor, black ones over the others (or, for a zoom on every monitor, one
// window over the whole desktop; or a --screen window, or a foreign X
// window given by XScreenSaver), the device's screen streamed into it, and
// SDL's events turned into the input the desktop would deliver. On X the
// full-screen windows follow the monitors as they change.
//
// The own window opens at the first Pump, and only when a window that is
// not a dialog is shown: in configuration mode the shown dialogs get windows
// of their own instead (sdl_dialog_windows.h), and the full-screen window
// never appears.
//
// A foreign window that is resized (XScreenSaver resizes its windows when
// the monitors change) gets a screen of its new size, and the program is
// told, as of any display change: its canvases are laid anew.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/device/gdi.h"
#include "platform/display.h"
#include "platform/framework/cursor.h"
#include "platform/framework/input.h"
#include "platform/framework/messages.h"
#include "platform/framework/pointer_anchor.h"
#include "platform/x11/foreign_window.h"
#include "platform/sdl/sdl_black_windows.h"
#include "platform/sdl/sdl_dialog_windows.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_message_box.h"
#include "platform/sdl/sdl_presenter.h"
#include "platform/sdl/sdl_wayland.h"
#include "platform/sdl/sdl_x_window.h"
#include "platform/x11/x_errors.h"
#include "platform/x11/x_fullscreen.h"
#include "platform/x11/x_monitors.h"
#include "platform/services/options.h"
#include "platform/services/services.h"
#include "platform/wayland/connection_loss.h"

namespace {

constexpr const char* kWindowTitle = "Quillfathom";
// WaitForInput looks for a terminate request this often.
constexpr int kWaitSliceMs = 100;
// Under XWayland the pointer's reports this long after the own window
// shows only anchor.
constexpr Uint32 kStaleStartMs = 500;
// The own window is waited for this long at most when it opens.
constexpr Uint32 kShowTimeoutMs = 2000;

constexpr const char* kNoDisplayNamed = "neither DISPLAY nor WAYLAND_DISPLAY names a display";

bool NamesDisplay(const char* variable) {
  const char* value = SDL_getenv(variable);
  return value && *value;
}

// SDL falls back to drivers that show nothing when no display answers; a
// saver on them would run unseen, holding its lock, until killed. They are
// taken only when SDL_VIDEODRIVER names them.
bool RealDisplayDriver(std::string& error) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) {
    error = "no video driver";
    return false;
  }
  if (SDL_strcmp(driver, "offscreen") != 0 && SDL_strcmp(driver, "dummy") != 0) return true;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (asked && SDL_strcasestr(asked, driver)) return true;
  const char* name = SDL_getenv("DISPLAY");
  error = name && *name ? std::string("no X server answers at ") + name : kNoDisplayNamed;
  return false;
}

class SdlDisplay final : public DisplayBackend {
 public:
  ~SdlDisplay() override { Close(); }

  bool Open(const PlatformOptions& options, std::string& error) override;
  void Pump() override;
  bool WaitForInput() override;
  int ShowMessageBox(const std::string& utf8Text, const std::string& utf8Caption,
                     UINT style) override;
  void SetCursorVisible(bool visible) override;
  void WarpCursor(int x, int y) override;
  void Close() override;
  std::vector<RECT> Monitors() const override {
    return monitors_.empty() ? DisplayBackend::Monitors() : monitors_;
  }

 private:
  bool PlanOwnWindow(const PlatformOptions& options, std::string& error);
  void OpenOwnWindow();
  bool OpenForeignWindow(const PlatformOptions& options, std::string& error);
  void AwaitShown();
  void TakeCursorPosition();
  void ShowWindows();
  void PresentIfChanged();
  bool FollowForeignWindow();
  void DrainEvents();
  void Translate(const SDL_Event& event);
  bool ScreenPosition(Uint32 windowId, int x, int y, SDL_Point& position);
  void PlaceOnScreen(int x, int y, SDL_Point& position);
  void MoveTo(int x, int y);
  void Quit();
  void LayOutMonitors(const std::vector<SDL_Rect>& monitors);
  void LayOutPrimary(const std::vector<SDL_Rect>& monitors);
  void SetDesktopArea();
  void StartWatch(const std::vector<SDL_Rect>& monitors);
  void FollowMonitors();
  void AskFullScreen();

  bool initialised_ = false;
  SDL_Window* window_ = nullptr;
  Uint32 windowId_ = 0;
  bool foreign_ = false;
  // The left button went down in a dialog's window and is not up yet.
  bool pressInDialog_ = false;
  // Where and how the own window opens once it is needed.
  SDL_Rect ownPlace_{};
  Uint32 ownFlags_ = 0;
  // The own window stands at ownPlace_ as it is, not centred on display 0:
  // the primary monitor is not one of SDL's displays.
  bool placeExactly_ = false;
  // Full screen: the other monitors, covered black once the window opens.
  std::vector<SDL_Rect> otherMonitors_;
  // Full screen on X: the monitors, watched for changes; the own window
  // follows them, over every monitor (everyMonitor_) or over the primary,
  // the others black.
  MonitorWatch monitorWatch_;
  bool watchMonitors_ = false;
  bool everyMonitor_ = false;
  // A zoom on every monitor was asked for: one monitor at the start, more
  // later, turns the primary's window into the one over them all.
  bool everyMonitorAsked_ = false;
  // Full screen on every monitor: each of them on the screen, the primary
  // first (empty otherwise: the screen is one monitor).
  std::vector<RECT> monitors_;
  SdlBlackWindows blackWindows_;
  SdlDialogWindows dialogs_;
  ForeignWindow foreignWindow_;
  SdlPresenter presenter_;
  bool cursorVisible_ = true;
  int cursorX_ = -1;
  int cursorY_ = -1;
  // The own window's pointer positions as the program's.
  PointerAnchor anchor_;
  // XWayland on a Wayland desktop (X with WAYLAND_DISPLAY set too) reports
  // the pointer where it last knew it, long ago maybe, in whichever of our
  // windows lies there, until the compositor tells it where the pointer is
  // over the new windows. What the pointer reports in that first moment
  // only anchors.
  bool staleStart_ = false;
  Uint32 settledAt_ = 0;
  WaylandConnectionWatch waylandWatch_;
};

bool SdlDisplay::Open(const PlatformOptions& options, std::string& error) {
  // XScreenSaver blanks and un-blanks the screen itself; SDL must not hold
  // the desktop's saver off while we run.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // SIGTERM and friends take the program's own orderly way out.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A message box over the full-screen window takes the focus; the window
  // must stay where it is meanwhile.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // Both hold for SDL's connection as for ours, from the moment it opens.
  // SDL puts back the error handler it found when it closes its connection,
  // and errors still come in then: it must find ours, not Xlib's default,
  // which exits from inside the tear-down.
  EndRunOnLostXConnection();
  TakeOverXErrors();
  // Nothing to look for: SDL's probing would only end on a driver that
  // shows nothing (and print its own complaints on the way).
  if (!SDL_getenv("SDL_VIDEODRIVER") && !NamesDisplay("DISPLAY") && !NamesDisplay("WAYLAND_DISPLAY")) {
    error = kNoDisplayNamed;
    return false;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  initialised_ = true;
  if (!RealDisplayDriver(error)) {
    Close();
    return false;
  }
  SDL_StopTextInput();
  // SDL's own handler, set as it started, goes again.
  TakeOverXErrors();
  SdlWatchWaylandConnection(waylandWatch_);
  staleStart_ =
      SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0 && NamesDisplay("WAYLAND_DISPLAY");

  foreign_ = options.HasWindowId || options.Root;
  const bool opened = foreign_ ? OpenForeignWindow(options, error) : PlanOwnWindow(options, error);
  if (!opened) {
    Close();
    return false;
  }
  if (foreign_) {
    windowId_ = SDL_GetWindowID(window_);
    PresentIfChanged();
  } else {
    TakeCursorPosition();
  }
  return true;
}

bool SdlDisplay::PlanOwnWindow(const PlatformOptions& options, std::string& error) {
  SDL_Rect bounds{};
  if (SDL_GetDisplayBounds(0, &bounds) != 0) {
    error = SDL_GetError();
    return false;
  }
  // A window larger than the display would only hold pixels nobody sees
  // (and the memory for them).
  int width = std::min(options.ScreenWidth, bounds.w);
  int height = std::min(options.ScreenHeight, bounds.h);
  ownFlags_ = SDL_WINDOW_HIDDEN;
  if (!options.HasScreenSize) {
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
      error = SDL_GetError();
      return false;
    }
    width = desktop.w;
    height = desktop.h;
    ownFlags_ |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
    std::vector<SDL_Rect> monitors = MonitorAreas();
    everyMonitorAsked_ = options.EveryMonitor;
    if (options.EveryMonitor && monitors.size() > 1) {
      // One borderless window over the whole desktop, a zoom on each of its
      // monitors: the pointer is then in the desktop's own layout wherever
      // it goes. On X the monitors are watched, and the window follows.
      ownFlags_ = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS;
      placeExactly_ = true;
      everyMonitor_ = true;
      LayOutMonitors(monitors);
      StartWatch(monitors);
      return true;
    }
    StartWatch(monitors);
    if (!monitors.empty() && !SDL_RectEquals(&monitors.front(), &bounds)) {
      // The primary monitor is only a part of SDL's display: Xinerama's
      // heads on one RandR screen, or on screens Xinerama joins.
      bounds = monitors.front();
      width = bounds.w;
      height = bounds.h;
      ownFlags_ = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS;
      placeExactly_ = true;
    }
    if (!monitors.empty()) otherMonitors_.assign(monitors.begin() + 1, monitors.end());
  }
  // Where SDL puts a window centred on the display; the pointer and the
  // dialogs' windows are placed by it before the own window exists.
  ownPlace_ = SDL_Rect{bounds.x + (bounds.w - width) / 2, bounds.y + (bounds.h - height) / 2, width,
                       height};
  SetScreenSize(width, height);
  SetDesktopArea();
  return true;
}

// Over the black monitors the pointer goes on in the desktop's layout,
// beyond the screen's edges.
void SdlDisplay::SetDesktopArea() {
  SDL_Rect desktop = ownPlace_;
  for (const SDL_Rect& m : otherMonitors_) SDL_UnionRect(&desktop, &m, &desktop);
  InputSetDesktopArea(RECT{static_cast<int16_t>(desktop.x - ownPlace_.x),
                           static_cast<int16_t>(desktop.y - ownPlace_.y),
                           static_cast<int16_t>(desktop.x - ownPlace_.x + desktop.w),
                           static_cast<int16_t>(desktop.y - ownPlace_.y + desktop.h)});
}

// On X the monitors are asked again now and then (not every change brings
// an event); elsewhere the layout of the start stays.
void SdlDisplay::StartWatch(const std::vector<SDL_Rect>& monitors) {
  watchMonitors_ = SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0 && !monitors.empty();
  if (!watchMonitors_) return;
  std::vector<MonitorArea> seen;
  for (const SDL_Rect& m : monitors) seen.push_back({m.x, m.y, m.w, m.h});
  monitorWatch_.Start(seen);
}

// Opening the display succeeded before any window was made; a window that
// cannot be made now ends the run as a display that cannot be opened does.
[[noreturn]] void CannotShow(const std::string& error) {
  // Unless the run was asked to end already: then that is how it ends.
  if (InputTerminatePending()) ExitProgram(0);
  std::fprintf(stderr, "quillfathom: cannot open the display: %s\n", error.c_str());
  ExitProgram(1);
}

void SdlDisplay::OpenOwnWindow() {
  if (window_) return;
  std::string error;
  const int x = placeExactly_ ? ownPlace_.x : static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(0));
  const int y = placeExactly_ ? ownPlace_.y : static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(0));
  window_ = SDL_CreateWindow(kWindowTitle, x, y, ownPlace_.w, ownPlace_.h, ownFlags_);
  if (!window_ || !presenter_.Attach(window_, false, error)) {
    CannotShow(window_ ? error : std::string(SDL_GetError()));
  }
  windowId_ = SDL_GetWindowID(window_);
  PresentIfChanged();
  // After the presenter has chosen how windows show (the black ones follow
  // that choice) and before the own window is shown, which puts it above.
  blackWindows_.Open(otherMonitors_);
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  AskFullScreen();
  // XWayland's stale reports come within a moment of the windows showing:
  // while they show, and a moment after.
  settledAt_ = SDL_GetTicks() + kShowTimeoutMs + kStaleStartMs;
  AwaitShown();
  settledAt_ = SDL_GetTicks() + kStaleStartMs;
  SDL_ShowCursor(cursorVisible_ ? SDL_ENABLE : SDL_DISABLE);
}

// Which windows the display shows follows the shown platform windows: the
// own window as soon as one of them is not a dialog, and from then on for
// the rest of the run; until then one window per shown dialog. With nothing
// shown (a run ending) nothing new opens.
void SdlDisplay::ShowWindows() {
  if (foreign_ || window_) return;
  DisplayHost* host = CurrentDisplayHost();
  const std::vector<TopLevelWindowInfo> shown = host ? host->ShownWindows() : std::vector<TopLevelWindowInfo>{};
  const bool onlyDialogs = std::all_of(shown.begin(), shown.end(),
                                       [](const TopLevelWindowInfo& w) { return w.IsDialog; });
  if (onlyDialogs) {
    std::string error;
    if (!dialogs_.Sync(shown, SDL_Point{ownPlace_.x, ownPlace_.y}, error)) CannotShow(error);
  } else {
    dialogs_.Clear();
    OpenOwnWindow();
  }
}

void SdlDisplay::PresentIfChanged() {
  // A run asked to end shows nothing more: a host that sent SIGTERM may
  // already have destroyed the window.
  if (InputTerminatePending()) return;
  presenter_.PresentIfChanged();
  dialogs_.PresentIfChanged();
}

bool SdlDisplay::OpenForeignWindow(const PlatformOptions& options, std::string& error) {
  if (!foreignWindow_.Open(options.WindowId, options.Root, error)) return false;
  WatchXWindow(foreignWindow_.Id());
  window_ = SDL_CreateWindowFrom(reinterpret_cast<const void*>(foreignWindow_.Id()));
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  SetScreenSize(foreignWindow_.Width(), foreignWindow_.Height());
  // A window made by someone else rarely has a GL visual; software always
  // works and a saver's picture needs nothing more.
  return presenter_.Attach(window_, true, error);
}

// The first frame waits for the window to be on the display: on X for its
// first exposure. On Wayland SDL's show has already waited for the
// compositor's configure, and no exposure ever comes; the window counts as
// shown at its first focus or pointer entry, or at once. What arrives
// meanwhile is input like any other.
void SdlDisplay::AwaitShown() {
  const bool wayland = SDL_strcmp(SDL_GetCurrentVideoDriver(), "wayland") == 0;
  const Uint32 start = SDL_GetTicks();
  SDL_Event event;
  while (!wayland && SDL_GetTicks() - start < kShowTimeoutMs && !InputTerminatePending()) {
    if (!SDL_WaitEventTimeout(&event, 20)) continue;
    Translate(event);
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) break;
  }
  presenter_.Invalidate();
  PresentIfChanged();
}

// Before any window of ours is shown, the pointer is taken on the display
// and counted from where the screen will lie: a guess (Wayland answers 0, 0)
// that the first real pointer event on the window replaces.
void SdlDisplay::TakeCursorPosition() {
  int x = 0;
  int y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  x -= ownPlace_.x;
  y -= ownPlace_.y;
  cursorX_ = x;
  cursorY_ = y;
  InputSetCursorPosition(x, y);
  anchor_.Reset(cursorX_, cursorY_);
}

// A host's window is looked at before each present: drawing into a window
// that is gone only draws an error.
// The window over every monitor laid over them as they are now: the
// screen, the monitors and the window's place and size. The pointer is
// then where it is, which the next real event anchors again: no move.
void SdlDisplay::LayOutMonitors(const std::vector<SDL_Rect>& monitors) {
  SDL_Rect all = monitors.front();
  for (const SDL_Rect& m : monitors) SDL_UnionRect(&all, &m, &all);
  ownPlace_ = all;
  monitors_.clear();
  for (const SDL_Rect& m : monitors) {
    monitors_.push_back(RECT{static_cast<int16_t>(m.x - all.x), static_cast<int16_t>(m.y - all.y),
                             static_cast<int16_t>(m.x - all.x + m.w),
                             static_cast<int16_t>(m.y - all.y + m.h)});
  }
  SetScreenSize(all.w, all.h);
  if (!window_) return;
  SDL_SetWindowPosition(window_, all.x, all.y);
  SDL_SetWindowSize(window_, all.w, all.h);
  presenter_.Invalidate();
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  cursorX_ = x - all.x;
  cursorY_ = y - all.y;
  anchor_.Reset(cursorX_, cursorY_);
  InputSetCursorPosition(cursorX_, cursorY_);
  InputDisplayChanged();
}

// The window over every monitor on X is borderless and placed over them;
// the window manager is asked to make it full screen across them, so that
// no panel it keeps on top stays above the zoom.
void SdlDisplay::AskFullScreen() {
  if (!watchMonitors_ || !everyMonitor_) return;
  if (const unsigned long id = SdlXWindow(window_)) AskFullScreenAcross(id, XineramaMonitors());
}

void SdlDisplay::FollowMonitors() {
  if (!watchMonitors_ || !window_) return;
  std::vector<MonitorArea> found;
  if (!monitorWatch_.Changed(found)) return;
  std::vector<SDL_Rect> monitors;
  for (const MonitorArea& m : found) {
    const SDL_Rect area{m.X, m.Y, m.Width, m.Height};
    const bool known = std::any_of(monitors.begin(), monitors.end(),
                                   [&](const SDL_Rect& a) { return SDL_RectEquals(&a, &area); });
    if (!known && !SDL_RectEmpty(&area)) monitors.push_back(area);
  }
  if (monitors.empty()) return;
  if (!everyMonitor_ && everyMonitorAsked_ && monitors.size() > 1) {
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) SDL_SetWindowFullscreen(window_, 0);
    blackWindows_.Clear();
    otherMonitors_.clear();
    // The pointer is in the screen's layout again, the screen the desktop.
    InputSetDesktopArea(RECT{});
    everyMonitor_ = true;
  }
  if (everyMonitor_) {
    LayOutMonitors(monitors);
    AskFullScreen();
    return;
  }
  // What the watch tells apart (a head mirrored) may be no other layout.
  const bool same = SDL_RectEquals(&monitors.front(), &ownPlace_) &&
                    std::equal(monitors.begin() + 1, monitors.end(), otherMonitors_.begin(),
                               otherMonitors_.end(), [](const SDL_Rect& a, const SDL_Rect& b) {
                                 return SDL_RectEquals(&a, &b);
                               });
  if (!same) LayOutPrimary(monitors);
}

// The own window over the primary as it is now, black windows over the
// other monitors as they are now; the pointer is where it is, which the
// next real event anchors again: no move.
void SdlDisplay::LayOutPrimary(const std::vector<SDL_Rect>& monitors) {
  const SDL_Rect& primary = monitors.front();
  ownPlace_ = primary;
  otherMonitors_.assign(monitors.begin() + 1, monitors.end());
  SetScreenSize(primary.w, primary.h);
  SetDesktopArea();
  // A window SDL made full screen keeps the size of SDL's display, which
  // need not be the primary's now: it is placed by hand from here on.
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) SDL_SetWindowFullscreen(window_, 0);
  SDL_SetWindowPosition(window_, primary.x, primary.y);
  SDL_SetWindowSize(window_, primary.w, primary.h);
  blackWindows_.Clear();
  blackWindows_.Open(otherMonitors_);
  SDL_RaiseWindow(window_);
  if (const unsigned long id = SdlXWindow(window_)) {
    AskFullScreenAcross(id, {MonitorArea{primary.x, primary.y, primary.w, primary.h}});
  }
  presenter_.Invalidate();
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  InputSetCursorPosition(x - primary.x, y - primary.y);
  POINT cursor{};
  GetCursorPos(&cursor);
  cursorX_ = cursor.x;
  cursorY_ = cursor.y;
  anchor_.Reset(cursorX_, cursorY_);
  InputDisplayChanged();
}

void SdlDisplay::Pump() {
  ShowWindows();
  FollowForeignWindow();
  FollowMonitors();
  PresentIfChanged();
  DrainEvents();
}

bool SdlDisplay::WaitForInput() {
  ShowWindows();
  // A resized host window has posted its display change: that is input too.
  const bool resized = FollowForeignWindow();
  PresentIfChanged();
  if (resized) return true;
  // Signals do not wake SDL's wait, so it waits in slices.
  while (!InputTerminatePending()) {
    if (FollowForeignWindow()) break;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, kWaitSliceMs)) {
      Translate(event);
      DrainEvents();
      break;
    }
  }
  return true;
}

// True when the window was resized: the program has been told.
bool SdlDisplay::FollowForeignWindow() {
  if (!foreign_) return false;
  const ForeignWindow::Changes changes = foreignWindow_.TakeEvents();
  if (changes.Destroyed || WatchedXWindowGone()) {
    // Whoever owned the window has ended our part; nothing can be shown.
    presenter_.Detach();
    InputTerminateRequest();
    return false;
  }
  if (changes.Resized) {
    // SDL learns a foreign window's size only when it takes the window.
    std::string error;
    presenter_.Detach();
    SDL_DestroyWindow(window_);
    window_ = SDL_CreateWindowFrom(reinterpret_cast<const void*>(foreignWindow_.Id()));
    if (!window_ || !presenter_.Attach(window_, true, error)) {
      std::fprintf(stderr, "quillfathom: lost the window: %s\n",
                   window_ ? error.c_str() : SDL_GetError());
      InputTerminateRequest();
      return false;
    }
    windowId_ = SDL_GetWindowID(window_);
    SetScreenSize(foreignWindow_.Width(), foreignWindow_.Height());
    // The pointer is where the program last had it, inside the new
    // screen; the next real event only anchors there.
    POINT cursor{};
    GetCursorPos(&cursor);
    InputSetCursorPosition(cursor.x, cursor.y);
    GetCursorPos(&cursor);
    cursorX_ = cursor.x;
    cursorY_ = cursor.y;
    anchor_.Reset(cursorX_, cursorY_);
    InputDisplayChanged();
  }
  if (changes.Resized || changes.Exposed) {
    presenter_.Invalidate();
    PresentIfChanged();
  }
  return changes.Resized;
}

void SdlDisplay::DrainEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Translate(event);
}

void SdlDisplay::MoveTo(int x, int y) {
  if (x == cursorX_ && y == cursorY_) return;
  cursorX_ = x;
  cursorY_ = y;
  InputMouseMove(x, y);
}

MouseButton ButtonOf(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return MouseButton::Left;
  }
}

bool IsDesktopButton(Uint8 button) {
  return button == SDL_BUTTON_LEFT || button == SDL_BUTTON_RIGHT || button == SDL_BUTTON_MIDDLE;
}

void SdlDisplay::Translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const WPARAM key = VirtualKeyOf(event.key.keysym);
      const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
      // A held key repeats as further key-downs, as on the desktop.
      if (event.type == SDL_KEYDOWN) {
        InputKeyDown(key, alt);
      } else {
        InputKeyUp(key, alt);
      }
      break;
    }
    case SDL_MOUSEMOTION: {
      SDL_Point position{};
      if (ScreenPosition(event.motion.windowID, event.motion.x, event.motion.y, position)) {
        MoveTo(position.x, position.y);
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (!IsDesktopButton(event.button.button)) break;
      SDL_Point position{};
      // The click lands where it happened, even if no motion said so yet.
      if (!ScreenPosition(event.button.windowID, event.button.x, event.button.y, position)) break;
      MoveTo(position.x, position.y);
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        HWND dialog{};
        SDL_Point origin{};
        if (event.button.button == SDL_BUTTON_LEFT) {
          pressInDialog_ = dialogs_.Find(event.button.windowID, dialog, origin);
        }
        InputButtonDown(ButtonOf(event.button.button));
      } else {
        InputButtonUp(ButtonOf(event.button.button));
        if (event.button.button == SDL_BUTTON_LEFT) pressInDialog_ = false;
      }
      break;
    }
    case SDL_QUIT:
      Quit();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: {
          HWND dialog{};
          SDL_Point origin{};
          // The host drops it for a dialog held disabled under a modal one.
          DisplayHost* host = CurrentDisplayHost();
          if (host && dialogs_.Find(event.window.windowID, dialog, origin)) host->CloseShownWindow(dialog);
          break;
        }
        case SDL_WINDOWEVENT_EXPOSED:
          if (blackWindows_.Repaint(event.window.windowID)) break;
          [[fallthrough]];
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          presenter_.Invalidate();
          dialogs_.Invalidate();
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
      presenter_.Invalidate();
      dialogs_.Invalidate();
      break;
    case SDL_RENDER_DEVICE_RESET: {
      // The dialogs' windows open again at the next look.
      dialogs_.Clear();
      std::string error;
      if (window_ && !presenter_.Attach(window_, foreign_, error)) {
        std::fprintf(stderr, "quillfathom: %s\n", error.c_str());
        InputTerminateRequest();
      }
      break;
    }
    default:
      break;
  }
}

// A position relative to the own window's corner, as the program's.
void SdlDisplay::PlaceOnScreen(int x, int y, SDL_Point& position) {
  if (staleStart_ && !SDL_TICKS_PASSED(SDL_GetTicks(), settledAt_)) {
    anchor_.Reset(cursorX_, cursorY_);
  }
  anchor_.Place(x, y, position.x, position.y);
}

// The screen position of a pointer event at (x, y) in one of our windows;
// false for any other window. The own window's first event maps to the
// position the program started with, so it moves nothing.
bool SdlDisplay::ScreenPosition(Uint32 windowId, int x, int y, SDL_Point& position) {
  if (window_ && windowId == windowId_) {
    PlaceOnScreen(x, y, position);
    return true;
  }
  // A black window's input is the pointer moving or clicking beside the
  // screen, as far from it as the monitors lie apart.
  if (SDL_Point corner{}; blackWindows_.Find(windowId, corner)) {
    PlaceOnScreen(corner.x - ownPlace_.x + x, corner.y - ownPlace_.y + y, position);
    return true;
  }
  HWND dialog{};
  SDL_Point origin{};
  if (!dialogs_.Find(windowId, dialog, origin)) return false;
  position = SDL_Point{origin.x + x, origin.y + y};
  // While the button is held the dialog may be moving under the pointer
  // (its caption dragged), and an event counts from where the window was
  // when it was made: the pointer's place on the desktop is asked instead,
  // where the window system tells it (X; Wayland keeps it to itself).
  const char* driver = SDL_GetCurrentVideoDriver();
  if (pressInDialog_ && driver && std::strcmp(driver, "x11") == 0) {
    int desktopX = 0, desktopY = 0;
    SDL_GetGlobalMouseState(&desktopX, &desktopY);
    position = SDL_Point{desktopX - ownPlace_.x, desktopY - ownPlace_.y};
  }
  return true;
}

// SDL_QUIT comes after the last window's close request, and when SDL has
// lost its Wayland connection: that ends the run at once, as nothing can be
// shown or asked any more. A dialog's window asks for itself (WINDOWEVENT_
// CLOSE).
void SdlDisplay::Quit() {
  if (SdlWaylandConnectionBroken(window_ ? window_ : dialogs_.Topmost())) {
    ExitOnLostWaylandConnection();
  }
  if (window_ || foreign_) InputCloseRequest();
}

int SdlDisplay::ShowMessageBox(const std::string& utf8Text, const std::string& utf8Caption,
                               UINT style) {
  // Nobody can answer a box over XScreenSaver's window.
  SDL_Window* parent = nullptr;
  if (!foreign_) {
    // A box over the dialogs stands above the topmost one; else over the
    // own window, which opens for it if need be.
    ShowWindows();
    parent = window_ ? window_ : dialogs_.Topmost();
    if (!parent) {
      OpenOwnWindow();
      parent = window_;
    }
  }
  if (parent) {
    // The pointer is needed to press a button, even while the saver hides it.
    SDL_ShowCursor(SDL_ENABLE);
    const int pressed = ShowSdlMessageBox(parent, utf8Text, utf8Caption, style);
    SDL_ShowCursor(cursorVisible_ ? SDL_ENABLE : SDL_DISABLE);
    presenter_.Invalidate();
    dialogs_.Invalidate();
    if (pressed > 0) return pressed;
  }
  PrintMessageBox(utf8Text, utf8Caption);
  return MessageBoxDefaultButton(style);
}

void SdlDisplay::SetCursorVisible(bool visible) {
  cursorVisible_ = visible;
  // XScreenSaver hides the pointer over its windows itself, and over the
  // root window it is the user's.
  if (initialised_ && !foreign_) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlDisplay::WarpCursor(int x, int y) {
  // Moving the pointer inside XScreenSaver's window would wake it.
  if (!initialised_ || foreign_) return;
  // The caller reports the move itself; SDL's echo of it is not another.
  cursorX_ = x;
  cursorY_ = y;
  if (window_) {
    anchor_.Warp(x, y, x, y);
    SDL_WarpMouseInWindow(window_, x, y);
  } else {
    SDL_WarpMouseGlobal(ownPlace_.x + x, ownPlace_.y + y);
  }
}

void SdlDisplay::Close() {
  // What the tear-down meets of a window already gone tells nothing.
  QuietXErrors();
  dialogs_.Clear();
  blackWindows_.Clear();
  presenter_.Detach();
  // A foreign window stays as it is; SDL only forgets it.
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  foreignWindow_.Close();
  waylandWatch_.Stop();
  monitorWatch_.Stop();
  if (initialised_) SDL_Quit();
  initialised_ = false;
}

}  // namespace

std::unique_ptr<DisplayBackend> MakeSdlDisplay() { return std::make_unique<SdlDisplay>(); }
