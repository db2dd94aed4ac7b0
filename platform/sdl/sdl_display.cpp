// The display backend on SDL2: a borderless window over the primary
// display (or a --screen window, or a foreign X window given by
// XScreenSaver), the device's screen streamed into it, and SDL's events
// turned into the input the desktop would deliver.
//
// A foreign window keeps the screen at the size the window had at the
// start for the whole run: the program lays out its canvases once. When
// the window is resized later, the screen is shown scaled into it.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/display.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/options.h"
#include "platform/sdl/foreign_window.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_message_box.h"
#include "platform/sdl/sdl_presenter.h"
#include "platform/services.h"

namespace {

constexpr const char* kWindowTitle = "Quillfathom";
// WaitForInput looks for a terminate request this often.
constexpr int kWaitSliceMs = 100;
// Open waits this long at most for the new window to be shown.
constexpr Uint32 kShowTimeoutMs = 2000;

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

 private:
  bool OpenOwnWindow(const PlatformOptions& options, std::string& error);
  bool OpenForeignWindow(const PlatformOptions& options, std::string& error);
  void AwaitShown();
  void TakeCursorPosition();
  void FollowForeignWindow();
  void DrainEvents();
  void Translate(const SDL_Event& event);
  void MoveTo(int x, int y);

  bool initialised_ = false;
  SDL_Window* window_ = nullptr;
  Uint32 windowId_ = 0;
  bool foreign_ = false;
  ForeignWindow foreignWindow_;
  SdlPresenter presenter_;
  bool cursorVisible_ = true;
  int cursorX_ = -1;
  int cursorY_ = -1;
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
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  initialised_ = true;
  SDL_StopTextInput();

  foreign_ = options.HasWindowId || options.Root;
  const bool opened = foreign_ ? OpenForeignWindow(options, error) : OpenOwnWindow(options, error);
  if (!opened) {
    Close();
    return false;
  }
  windowId_ = SDL_GetWindowID(window_);
  presenter_.PresentIfChanged();
  if (!foreign_) {
    AwaitShown();
    TakeCursorPosition();
    SDL_ShowCursor(cursorVisible_ ? SDL_ENABLE : SDL_DISABLE);
  }
  return true;
}

bool SdlDisplay::OpenOwnWindow(const PlatformOptions& options, std::string& error) {
  int width = options.ScreenWidth;
  int height = options.ScreenHeight;
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (!options.HasScreenSize) {
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
      error = SDL_GetError();
      return false;
    }
    width = desktop.w;
    height = desktop.h;
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
  }
  window_ = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                             SDL_WINDOWPOS_CENTERED_DISPLAY(0), width, height, flags);
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  SetScreenSize(width, height);
  if (!presenter_.Attach(window_, false, error)) return false;
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  return true;
}

bool SdlDisplay::OpenForeignWindow(const PlatformOptions& options, std::string& error) {
  if (!foreignWindow_.Open(options.WindowId, options.Root, error)) return false;
  // Which window -root names is only known now; each window drawn into has
  // a lock of its own.
  if (options.Root) UseWindowLock(foreignWindow_.Id());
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

// Until the window is on the display, what SDL reports about the pointer
// is relative to where the window manager has not yet put it.
void SdlDisplay::AwaitShown() {
  const Uint32 start = SDL_GetTicks();
  SDL_Event event;
  while (SDL_GetTicks() - start < kShowTimeoutMs) {
    if (!SDL_WaitEventTimeout(&event, 20)) continue;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
      presenter_.Invalidate();
      presenter_.PresentIfChanged();
      break;
    }
  }
  SDL_FlushEvent(SDL_MOUSEMOTION);
}

void SdlDisplay::TakeCursorPosition() {
  int x = 0;
  int y = 0;
  if (SDL_GetMouseFocus() == window_) {
    SDL_GetMouseState(&x, &y);
  } else {
    int windowX = 0;
    int windowY = 0;
    SDL_GetGlobalMouseState(&x, &y);
    SDL_GetWindowPosition(window_, &windowX, &windowY);
    x -= windowX;
    y -= windowY;
  }
  cursorX_ = x;
  cursorY_ = y;
  InputSetCursorPosition(x, y);
}

void SdlDisplay::Pump() {
  presenter_.PresentIfChanged();
  FollowForeignWindow();
  DrainEvents();
}

bool SdlDisplay::WaitForInput() {
  presenter_.PresentIfChanged();
  // Signals do not wake SDL's wait, so it waits in slices.
  while (!InputTerminatePending()) {
    FollowForeignWindow();
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, kWaitSliceMs)) {
      Translate(event);
      DrainEvents();
      break;
    }
  }
  return true;
}

void SdlDisplay::FollowForeignWindow() {
  if (!foreign_) return;
  const ForeignWindow::Changes changes = foreignWindow_.TakeEvents();
  if (changes.Destroyed) {
    // Whoever owned the window has ended our part; nothing can be shown.
    presenter_.Detach();
    InputTerminateRequest();
    return;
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
      return;
    }
    windowId_ = SDL_GetWindowID(window_);
  }
  if (changes.Resized || changes.Exposed) {
    presenter_.Invalidate();
    presenter_.PresentIfChanged();
  }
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
    case SDL_MOUSEMOTION:
      if (event.motion.windowID == windowId_) MoveTo(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.windowID != windowId_ || !IsDesktopButton(event.button.button)) break;
      // The click lands where it happened, even if no motion said so yet.
      MoveTo(event.button.x, event.button.y);
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        InputButtonDown(ButtonOf(event.button.button));
      } else {
        InputButtonUp(ButtonOf(event.button.button));
      }
      break;
    case SDL_QUIT:
      InputCloseRequest();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          presenter_.Invalidate();
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
      presenter_.Invalidate();
      break;
    case SDL_RENDER_DEVICE_RESET: {
      std::string error;
      if (!presenter_.Attach(window_, foreign_, error)) {
        std::fprintf(stderr, "quillfathom: %s\n", error.c_str());
        InputTerminateRequest();
      }
      break;
    }
    default:
      break;
  }
}

int SdlDisplay::ShowMessageBox(const std::string& utf8Text, const std::string& utf8Caption,
                               UINT style) {
  // Nobody can answer a box over XScreenSaver's window.
  if (!foreign_ && window_) {
    // The pointer is needed to press a button, even while the saver hides it.
    SDL_ShowCursor(SDL_ENABLE);
    const int pressed = ShowSdlMessageBox(window_, utf8Text, utf8Caption, style);
    SDL_ShowCursor(cursorVisible_ ? SDL_ENABLE : SDL_DISABLE);
    presenter_.Invalidate();
    if (pressed > 0) return pressed;
  }
  PrintMessageBox(utf8Text, utf8Caption);
  return MessageBoxDefaultButton(style);
}

void SdlDisplay::SetCursorVisible(bool visible) {
  cursorVisible_ = visible;
  // XScreenSaver hides the pointer over its windows itself, and over the
  // root window it is the user's.
  if (window_ && !foreign_) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlDisplay::WarpCursor(int x, int y) {
  // Moving the pointer inside XScreenSaver's window would wake it.
  if (!window_ || foreign_) return;
  // The caller reports the move itself; SDL's echo of it is not another.
  cursorX_ = x;
  cursorY_ = y;
  SDL_WarpMouseInWindow(window_, x, y);
}

void SdlDisplay::Close() {
  presenter_.Detach();
  // A foreign window stays as it is; SDL only forgets it.
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  foreignWindow_.Close();
  if (initialised_) SDL_Quit();
  initialised_ = false;
}

}  // namespace

std::unique_ptr<DisplayBackend> MakeSdlDisplay() { return std::make_unique<SdlDisplay>(); }
