// The display backend on Win32: for the saver a topmost popup over the whole
// virtual screen, a zoom on each monitor (or on the primary alone, the
// others black; a --screen window of that size on the primary monitor
// instead); for a
// preview a child covering the host's window, which no input ends and which
// ends when the host's window goes away; in configuration mode a window per
// shown dialog, as SdlDisplay has them. The screen reaches the windows with
// SetDIBitsToDevice, only where it changed, once per refresh. When the
// system says the monitors changed, the own window follows them and the
// screen is made again at their new size. The calls into the system are in
// platform/native/win32/desktop.h.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/device/gdi.h"
#include "platform/device/screen_changes.h"
#include "platform/display.h"
#include "platform/framework/input.h"
#include "platform/framework/messages.h"
#include "platform/framework/step_clock.h"
#include "platform/services/host_command_line.h"
#include "platform/services/options.h"
#include "platform/services/services.h"
#include "platform/native/win32/desktop.h"

namespace {

// WaitForInput looks for a terminate request this often.
constexpr int kWaitSliceMs = 100;

// Ties a dialog of the program to its desktop window. Rect is in screen coordinates and serves
// both as the window's place and as the part of the screen it shows. Generation is the screen
// generation last presented there, and 0 asks for a redraw.
struct DialogWindow {
  HWND Dialog{};
  int Window = 0;
  RECT Rect{};
  uint64_t Generation = 0;
};

class Win32Display final : public DisplayBackend {
 public:
  ~Win32Display() override { Close(); }

  bool Open(const PlatformOptions& options, std::string& error) override;
  void Pump() override;
  bool WaitForInput() override;
  int ShowMessageBox(const std::string& utf8Text, const std::string& utf8Caption,
                     UINT style) override;
  void SetCursorVisible(bool visible) override;
  void WarpCursor(int x, int y) override;
  void Close() override;
  std::vector<RECT> Monitors() const override {
    return layout_.monitors.empty() ? DisplayBackend::Monitors() : layout_.monitors;
  }
  // Over a preview the box is told on stderr and answered at once
  // (ShowMessageBox): it is never drawn into the settings' window.
  bool AnswersBoxesInHostWindow() const override { return true; }

  // The own window's place on the virtual screen, the screen's corner in
  // it, the screen's size and its monitors.
  struct Layout {
    DesktopRect place;
    int originX = 0, originY = 0;
    int width = 0, height = 0;
    std::vector<RECT> monitors;
  };

 private:
  Layout PlanLayout() const;
  void TakeLayout(const Layout& layout);
  void FollowMonitors();
  void ShowWindows();
  void SyncDialogs(const std::vector<TopLevelWindowInfo>& shown);
  void FollowChild();
  void PresentIfChanged();
  void Translate(const DesktopEvent& event);
  bool ScreenOrigin(int window, int& x, int& y) const;
  void MoveTo(int x, int y);
  void Drain();

  // What the options ask of the own window's screen.
  bool everyMonitor_ = true;
  bool hasScreenSize_ = false;
  int screenWidth_ = 0, screenHeight_ = 0;
  // Where the own window lies now; its monitors are every monitor's part
  // of the screen, when the screen is all of them.
  Layout layout_;
  bool monitorsChanged_ = false;
  bool open_ = false;
  bool child_ = false;
  bool ownShown_ = false;
  // The screen's 0,0 on the virtual screen, and in the own window.
  int screenX_ = 0, screenY_ = 0;
  int ownOriginX_ = 0, ownOriginY_ = 0;
  std::vector<DialogWindow> dialogs_;
  // The dialog that was in front at the last sync; it is also the owner of message boxes while the
  // own window is hidden.
  HWND topmost_{};
  uint64_t shownGeneration_ = 0;
  // Forces a full redraw at the next present, even if the screen's generation has not moved.
  bool stale_ = true;
  bool cursorVisible_ = true;
  // Last known pointer position in screen coordinates, against which MoveTo drops moves that go
  // nowhere.
  int cursorX_ = -1, cursorY_ = -1;
};

// Where the own window and the screen lie on the monitors as they are now.
Win32Display::Layout Win32Display::PlanLayout() const {
  Layout layout;
  const DesktopRect primary = PrimaryMonitor();
  layout.width = primary.width;
  layout.height = primary.height;
  if (hasScreenSize_) {
    layout.width = std::min(screenWidth_, primary.width);
    layout.height = std::min(screenHeight_, primary.height);
    layout.place = DesktopRect{primary.x + (primary.width - layout.width) / 2,
                               primary.y + (primary.height - layout.height) / 2, layout.width,
                               layout.height};
    return layout;
  }
  layout.place = VirtualScreen();
  const DesktopRect& place = layout.place;
  const std::vector<DesktopRect> monitors = DesktopMonitors();
  if (everyMonitor_ && monitors.size() > 1) {
    // The screen is the whole virtual screen, a zoom on each monitor.
    layout.width = place.width;
    layout.height = place.height;
    for (const DesktopRect& m : monitors) {
      layout.monitors.push_back(RECT{static_cast<int16_t>(m.x - place.x), static_cast<int16_t>(m.y - place.y),
                                     static_cast<int16_t>(m.x - place.x + m.width),
                                     static_cast<int16_t>(m.y - place.y + m.height)});
    }
  } else {
    layout.originX = primary.x - place.x;
    layout.originY = primary.y - place.y;
  }
  return layout;
}

// The screen made at the layout's size, the pointer counted from its
// corner.
void Win32Display::TakeLayout(const Layout& layout) {
  layout_ = layout;
  const DesktopRect& place = layout.place;
  screenX_ = place.x + layout.originX;
  screenY_ = place.y + layout.originY;
  ownOriginX_ = layout.originX;
  ownOriginY_ = layout.originY;
  SetScreenSize(layout.width, layout.height);
  if (!hasScreenSize_) {
    // Over black monitors the pointer goes on in the desktop's layout.
    InputSetDesktopArea(RECT{static_cast<int16_t>(place.x - screenX_), static_cast<int16_t>(place.y - screenY_),
                             static_cast<int16_t>(place.x - screenX_ + place.width),
                             static_cast<int16_t>(place.y - screenY_ + place.height)});
  }
  int x = 0, y = 0;
  CursorPosition(x, y);
  cursorX_ = x - screenX_;
  cursorY_ = y - screenY_;
  InputSetCursorPosition(cursorX_, cursorY_);
}

bool Win32Display::Open(const PlatformOptions& options, std::string& error) {
  if (options.Root) {
    error = "Windows has no root window to draw into";
    return false;
  }
  if (options.HasWindowId) {
    int width = 0, height = 0;
    if (!OpenChildWindow(options.WindowId, width, height, error)) return false;
    if (width <= 0 || height <= 0) {
      error = "the preview's window has no area";
      return false;
    }
    child_ = true;
    open_ = true;
    SetScreenSize(width, height);
    return true;
  }
  // The dialogs open on the primary monitor, at its density.
  SetDialogDotsPerInch(PrimaryDotsPerInch());
  everyMonitor_ = options.EveryMonitor;
  hasScreenSize_ = options.HasScreenSize;
  screenWidth_ = options.ScreenWidth;
  screenHeight_ = options.ScreenHeight;
  const Layout layout = PlanLayout();
  if (!OpenOwnWindow(layout.place, layout.originX, layout.originY, error)) return false;
  open_ = true;
  TakeLayout(layout);
  return true;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool SameLayout(const Win32Display::Layout& a, const Win32Display::Layout& b) {
  const auto same = [](const DesktopRect& p, const DesktopRect& q) {
    return p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height;
  };
  return same(a.place, b.place) && a.originX == b.originX && a.originY == b.originY &&
         a.width == b.width && a.height == b.height &&
         std::equal(a.monitors.begin(), a.monitors.end(), b.monitors.begin(), b.monitors.end(), SameRect);
}

// The own window shows as soon as one shown window is not a dialog, and
// stays for the rest of the run; until then each shown dialog has a window.
void Win32Display::ShowWindows() {
  if (child_ || ownShown_) return;
  DisplayHost* host = CurrentDisplayHost();
  const std::vector<TopLevelWindowInfo> shown = host ? host->ShownWindows() : std::vector<TopLevelWindowInfo>{};
  if (std::all_of(shown.begin(), shown.end(), [](const TopLevelWindowInfo& w) { return w.IsDialog; })) {
    SyncDialogs(shown);
    return;
  }
  for (const DialogWindow& d : dialogs_) CloseDialogWindow(d.Window);
  dialogs_.clear();
  ShowOwnWindow();
  ownShown_ = true;
  stale_ = true;
  if (monitorsChanged_) FollowMonitors();
}

// The monitors changed: the own window goes over them as they are now and
// the program lays its zooms out again. Where the pointer is then is no
// move (the system may have moved it off a monitor that went), and the
// cursor, which the system may show again, stays hidden. Until the own
// window shows, the screen holds the dialogs; the change waits for it.
void Win32Display::FollowMonitors() {
  if (!ownShown_) {
    monitorsChanged_ = true;
    return;
  }
  monitorsChanged_ = false;
  const Layout layout = PlanLayout();
  if (SameLayout(layout, layout_)) return;
  PlaceOwnWindow(layout.place, layout.originX, layout.originY);
  TakeLayout(layout);
  stale_ = true;
  ShowPointer(cursorVisible_);
  InputDisplayChanged();
}

// Moves a screen rectangle to the desktop and turns its edges into a size: left 100 and right 400
// with x 640 give x 740 and width 300.
DesktopRect OnDesktop(const RECT& r, int x, int y) {
  return DesktopRect{r.left + x, r.top + y, r.right - r.left, r.bottom - r.top};
}

// Brings dialogs_ in line with the shown list, which runs from top to bottom: closes windows whose
// dialog went away, opens or moves the others, then raises a newly topmost one.
void Win32Display::SyncDialogs(const std::vector<TopLevelWindowInfo>& shown) {
  dialogs_.erase(std::remove_if(dialogs_.begin(), dialogs_.end(),
                                [&](const DialogWindow& d) {
                                  const bool still = std::any_of(shown.begin(), shown.end(),
                                      [&](const TopLevelWindowInfo& w) { return w.Handle == d.Dialog; });
                                  // remove_if applies the predicate exactly once to each element,
                                  // so this side effect closes each vanished window once.
                                  if (!still) CloseDialogWindow(d.Window);
                                  return !still;
                                }),
                 dialogs_.end());
  // Bottom first, so that each new one opens above those under it.
  for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
    auto known = std::find_if(dialogs_.begin(), dialogs_.end(),
                              [&](const DialogWindow& d) { return d.Dialog == it->Handle; });
    if (known == dialogs_.end()) {
      std::string error;
      // Only a dialog opened while no other is present gets the settings window as its owner;
      // later ones pass 0.
      const uint64_t owner = dialogs_.empty() ? SettingsOwnerWindow() : 0;
      const int window = OpenDialogWindow(OnDesktop(it->Rect, screenX_, screenY_), it->Title, owner, error);
      if (window == 0) {
        std::fprintf(stderr, "quillfathom: cannot open the display: %s\n", error.c_str());
        ExitProgram(1);
      }
      dialogs_.push_back(DialogWindow{it->Handle, window, it->Rect, 0});
    } else if (!SameRect(known->Rect, it->Rect)) {
      known->Rect = it->Rect;
      // The window shows the part of the screen under its rectangle, so a new place or size needs
      // new pixels even if the screen is unchanged.
      known->Generation = 0;
      MoveDialogWindow(known->Window, OnDesktop(it->Rect, screenX_, screenY_));
    }
  }
  const HWND top = shown.empty() ? HWND{} : shown.front().Handle;
  // Raising happens only when the front dialog changes, not on each pump, which would keep
  // restacking the windows.
  if (!(top == topmost_)) {
    topmost_ = top;
    for (const DialogWindow& d : dialogs_) {
      if (d.Dialog == top) RaiseDialogWindow(d.Window);
    }
  }
}

void Win32Display::FollowChild() {
  if (child_ && !ChildAlive()) InputTerminateRequest();
}

void Win32Display::PresentIfChanged() {
  // A run asked to end shows nothing more: the host may have gone.
  if (InputTerminatePending()) return;
  const uint64_t generation = ScreenGeneration();
  const int width = ScreenPixelWidth();
  const int height = ScreenPixelHeight();
  for (DialogWindow& d : dialogs_) {
    if (d.Generation == generation && !stale_) continue;
    const DesktopRect whole{d.Rect.left, d.Rect.top, d.Rect.right - d.Rect.left, d.Rect.bottom - d.Rect.top};
    PresentAreas(d.Window, ScreenPixels(), width, height, &whole, 1, d.Rect.left, d.Rect.top);
    d.Generation = generation;
  }
  if (!(child_ || ownShown_)) {
    stale_ = false;
    return;
  }
  if (!stale_ && generation == shownGeneration_) return;
  const ScreenChanges changes = TakeScreenChanges();
  DesktopRect areas[ScreenChanges::kCapacity];
  int count = 0;
  if (stale_) {
    areas[count++] = DesktopRect{0, 0, width, height};
  } else {
    for (int i = 0; i < changes.Count(); ++i) {
      areas[count++] = DesktopRect{changes[i].x, changes[i].y, changes[i].width, changes[i].height};
    }
  }
  PresentAreas(0, ScreenPixels(), width, height, areas, count, 0, 0);
  shownGeneration_ = generation;
  stale_ = false;
  WaitForRefresh();
  RefreshPresented();
}

void Win32Display::Drain() {
  DesktopEvent event;
  while (NextEvent(event)) Translate(event);
}

// Windows are synchronised before events are read, so that events find their dialog in dialogs_.
// Presenting comes last and so includes an exposure or a terminate request from the same pass.
void Win32Display::Pump() {
  ShowWindows();
  Drain();
  FollowChild();
  PresentIfChanged();
}

// Blocks until an event arrives or the run is asked to end, and returns true in both cases.
// Pending pixels are shown before the wait, since nothing is presented inside the loop; an
// exposure ends the wait and is redrawn by the next call.
bool Win32Display::WaitForInput() {
  ShowWindows();
  FollowChild();
  PresentIfChanged();
  while (!InputTerminatePending()) {
    // The wait is sliced so that a terminate request or a vanished host window is noticed without
    // any message arriving.
    WaitForMessage(kWaitSliceMs);
    FollowChild();
    DesktopEvent event;
    if (NextEvent(event)) {
      // This event has already left the queue, so it must be translated before Drain reads those
      // behind it.
      Translate(event);
      Drain();
      break;
    }
  }
  return true;
}

bool Win32Display::ScreenOrigin(int window, int& x, int& y) const {
  // The own window's client 0,0 is the virtual screen's corner; the
  // screen's lies at the primary's place in it.
  if (window == 0) {
    x = -ownOriginX_;
    y = -ownOriginY_;
    return true;
  }
  // A dialog's window reports the pointer on the virtual screen.
  for (const DialogWindow& d : dialogs_) {
    if (d.Window == window) {
      x = -screenX_;
      y = -screenY_;
      return true;
    }
  }
  return false;
}

// Reports a move only when the position differs from the last one, which filters repeated system
// messages and the echo of WarpCursor.
void Win32Display::MoveTo(int x, int y) {
  if (x == cursorX_ && y == cursorY_) return;
  cursorX_ = x;
  cursorY_ = y;
  InputMouseMove(x, y);
}

// Button 1 is right and 2 is middle; any other number counts as left.
MouseButton ButtonOf(int button) {
  return button == 1 ? MouseButton::Right : button == 2 ? MouseButton::Middle : MouseButton::Left;
}

void Win32Display::Translate(const DesktopEvent& event) {
  if (event.What == DesktopEvent::Gone) {
    InputTerminateRequest();
    return;
  }
  if (event.What == DesktopEvent::Exposed) {
    stale_ = true;
    return;
  }
  if (event.What == DesktopEvent::DisplayChanged) {
    FollowMonitors();
    return;
  }
  if (event.What == DesktopEvent::DensityChanged) {
    // The dialogs share the one screen and its fonts: all of them take the
    // density of the monitor one of them went to.
    if (event.Dpi == DialogDotsPerInch()) return;
    SetDialogDotsPerInch(event.Dpi);
    for (const DialogWindow& d : dialogs_) PostMessage(d.Dialog, WM_DPICHANGED, static_cast<WPARAM>(event.Dpi), 0);
    return;
  }
  // A preview is only looked at: the host's window has the input.
  if (child_) return;
  int originX = 0, originY = 0;
  if (!ScreenOrigin(event.Window, originX, originY)) return;
  switch (event.What) {
    case DesktopEvent::KeyDown:
      InputKeyDown(static_cast<WPARAM>(event.Key), event.Alt);
      break;
    case DesktopEvent::KeyUp:
      InputKeyUp(static_cast<WPARAM>(event.Key), event.Alt);
      break;
    case DesktopEvent::MouseMove:
      MoveTo(originX + event.X, originY + event.Y);
      break;
    case DesktopEvent::ButtonDown:
    case DesktopEvent::ButtonUp:
      MoveTo(originX + event.X, originY + event.Y);
      if (event.What == DesktopEvent::ButtonDown) {
        InputButtonDown(ButtonOf(event.Button));
      } else {
        InputButtonUp(ButtonOf(event.Button));
      }
      break;
    case DesktopEvent::Close:
      if (event.Window == 0) {
        InputCloseRequest();
      } else if (DisplayHost* host = CurrentDisplayHost()) {
        for (const DialogWindow& d : dialogs_) {
          if (d.Window == event.Window) host->CloseShownWindow(d.Dialog);
        }
      }
      break;
    default:
      break;
  }
}

int Win32Display::ShowMessageBox(const std::string& utf8Text, const std::string& utf8Caption,
                                 UINT style) {
  // Brings the windows up to date first, so that the box can be given an owner.
  ShowWindows();
  // Stays -1 when neither the own window nor the topmost dialog has a window to own the box.
  int owner = -1;
  if (child_) {
    // Nobody can answer a box over a preview.
    PrintMessageBox(utf8Text, utf8Caption);
    return MessageBoxDefaultButton(style);
  }
  if (ownShown_) {
    owner = 0;
  } else {
    for (const DialogWindow& d : dialogs_) {
      if (d.Dialog == topmost_) owner = d.Window;
    }
  }
  const int pressed = ShowDesktopMessageBox(owner, utf8Text, utf8Caption, style);
  // The box may have covered parts of the windows, so everything is drawn again.
  stale_ = true;
  // Zero or less means no button was pressed; the text is then printed and the style's default
  // button is the answer, as for a preview.
  if (pressed > 0) return pressed;
  PrintMessageBox(utf8Text, utf8Caption);
  return MessageBoxDefaultButton(style);
}

void Win32Display::SetCursorVisible(bool visible) {
  cursorVisible_ = visible;
  if (open_ && !child_) ShowPointer(visible);
}

void Win32Display::WarpCursor(int x, int y) {
  if (!open_ || child_) return;
  // The caller reports the move itself; the system's echo is not another.
  cursorX_ = x;
  cursorY_ = y;
  WarpCursorTo(screenX_ + x, screenY_ + y);
}

// Does nothing after the first call or when Open failed, so the destructor can call it again after
// an explicit Close.
void Win32Display::Close() {
  if (!open_) return;
  open_ = false;
  dialogs_.clear();
  CloseDesktop();
}

}  // namespace

std::unique_ptr<DisplayBackend> MakeWin32Display() { return std::make_unique<Win32Display>(); }
