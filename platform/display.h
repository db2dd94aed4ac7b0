// The seam between the program and what shows it: one interface, one backend
// per folder: headless/ (the in-memory screen), sdl/ (X and compositors
// without a layer shell), wayland/ (layer-shell compositors) and win32/
// (Windows). The rest of the program cannot tell which one runs; desktop/
// picks it from the platform options (desktop/desktop_display.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/device/gdi.h"
#include "platform/win_types.h"

struct PlatformOptions;

// A visible top-level window as a backend shows it.
struct TopLevelWindowInfo {
  HWND Handle{};
  HWND Owner{};
  RECT Rect{};  // screen coordinates
  std::string Title;
  bool IsDialog = false;
  bool Enabled = true;
  // Where a press drags the window (relative to its top-left corner): its
  // caption, the close box left out; empty for a window without one.
  RECT Caption{};
};

// The window framework's side of the seam: what a backend may learn of the
// program's windows and tell them. A backend asks the framework nothing
// else; raw input goes in through the input calls.
class DisplayHost {
 public:
  virtual ~DisplayHost() = default;
  // The visible top-level windows, topmost first.
  virtual std::vector<TopLevelWindowInfo> ShownWindows() = 0;
  // The close button of a shown window: WM_CLOSE, unless the window is
  // disabled (a dialog held under a modal one takes no requests).
  virtual void CloseShownWindow(HWND window) = 0;
};

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;

  // Opens the display and makes the RGB screen (SetScreenSize) at the size
  // the options and the display decide, and says where the pointer is
  // (InputSetCursorPosition; headless: the centre of the screen). False
  // with `error` set on failure.
  virtual bool Open(const PlatformOptions& options, std::string& error) = 0;
  // Called when the message queue is found empty: shows the screen if it
  // changed (at most once per refresh, waiting for it), then turns pending
  // native input into queued messages. Never blocks longer than a refresh.
  virtual void Pump() = 0;
  // Blocks until native input or a signal arrives (GetMessage with nothing
  // queued and no script event due). Returns false when nothing can ever
  // arrive again (headless), so the caller can end the run.
  virtual bool WaitForInput() = 0;
  // A modal box; returns the button pressed (IDOK, IDYES, IDNO, ...).
  virtual int ShowMessageBox(const std::string& utf8Text, const std::string& utf8Caption,
                             UINT style) = 0;
  virtual void SetCursorVisible(bool visible) = 0;
  // Moves the pointer (scripted move:X,Y on a real display warps it).
  virtual void WarpCursor(int x, int y) = 0;
  virtual void Close() = 0;
  // Whether Pump keeps to the display's refresh; headless nothing paces the
  // run, so work done between pumps has no refresh to fit. A paced display's
  // zoom keeps to the step clock (framework/step_clock.h), an unpaced one's
  // takes a step at each idle moment.
  virtual bool PacedByRefresh() const { return true; }
  // Whether a box stays answerable while the run draws into a host's
  // window (a preview in a settings window that takes input); where it
  // does not, the box is drawn into the window instead (host_window_box.h).
  virtual bool AnswersBoxesInHostWindow() const { return false; }
  // The monitors the screen shows, once Open has succeeded: rectangles of
  // the screen in real pixels, laid out as on the desktop with the screen's
  // top-left corner at 0,0; the primary first, then in the order the window
  // system lists them. A backend whose screen is one monitor (a window, or
  // the primary alone when PlatformOptions::EveryMonitor did not ask for
  // all) reports the whole screen alone. Parts of the screen outside every
  // monitor are never seen. A backend whose monitors or screen size change
  // during the run (outputs that come and go) remakes the screen
  // (SetScreenSize) and then tells the program (InputDisplayChanged).
  virtual std::vector<RECT> Monitors() const {
    return {RECT{0, 0, static_cast<int16_t>(ScreenPixelWidth()),
                 static_cast<int16_t>(ScreenPixelHeight())}};
  }
  // A scripted change of the monitors (screen:WxH,... in --input): they
  // become `sizes` side by side, the first the primary, as if the window
  // system had changed them (the screen remade, InputDisplayChanged).
  // False where the window system's own monitors are shown, and nothing
  // changes.
  virtual bool ChangeMonitors(const std::vector<SIZE>& sizes) {
    (void)sizes;
    return false;
  }
};

// The backends' makers; the Wayland backend opens as it is made
// (wayland/wayland_display.h), as it may find its desktop is not one for it.
std::unique_ptr<DisplayBackend> MakeHeadlessDisplay();
std::unique_ptr<DisplayBackend> MakeSdlDisplay();    // built with SDL only
std::unique_ptr<DisplayBackend> MakeWin32Display();  // Windows only

// The backend of this run (set by the program's start-up).
DisplayBackend* CurrentDisplay();
void SetCurrentDisplay(DisplayBackend* display);
// The host the backend of this run talks to (set by the start-up; null
// before it, when a backend sees no windows).
DisplayHost* CurrentDisplayHost();
void SetCurrentDisplayHost(DisplayHost* host);
