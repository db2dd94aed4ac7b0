// Configuration mode on a real display: each shown dialog gets a window of
// its own, of the dialog's size at the dialog's place, showing that part of
// the screen. The screen stays the one desktop the dialogs are drawn on;
// these windows only look into it. On Wayland, where only the compositor
// moves windows, a drag by a dialog's caption is its move.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/sdl/sdl_presenter.h"
#include "platform/win_types.h"

class SdlDialogWindows {
 public:
  SdlDialogWindows() = default;
  SdlDialogWindows(const SdlDialogWindows&) = delete;
  SdlDialogWindows& operator=(const SdlDialogWindows&) = delete;
  ~SdlDialogWindows() { Clear(); }

  // Makes the windows match `shown` (topmost first): new dialogs get a
  // window above the others, gone or hidden ones lose theirs, moved ones
  // follow. `origin` is where the screen's 0,0 lies on the display. False
  // with `error` set when a window cannot be made.
  bool Sync(const std::vector<TopLevelWindowInfo>& shown, SDL_Point origin, std::string& error);
  void PresentIfChanged();
  void Invalidate();
  void Clear();
  bool Empty() const { return windows_.empty(); }

  // The dialog whose window has this SDL id, and that window's top-left
  // corner on the screen; false for any other window.
  bool Find(Uint32 windowId, HWND& dialog, SDL_Point& screenOrigin) const;
  // The window of the topmost dialog, or null.
  SDL_Window* Topmost() const;

 private:
  struct DialogWindow {
    HWND Dialog{};
    SDL_Window* Window = nullptr;
    Uint32 Id = 0;
    RECT Rect{};
    RECT Caption{};  // relative to the window
    std::unique_ptr<SdlPresenter> Presenter;
  };
  // On Wayland a client cannot place its windows: a press on a dialog's
  // caption hands the move to the compositor (SDL's hit test asks it for an
  // interactive move), where elsewhere the dialog moves its window itself.
  static SDL_HitTestResult HitTest(SDL_Window* window, const SDL_Point* at, void* data);
  bool Open(const TopLevelWindowInfo& dialog, SDL_Point origin, std::string& error);
  DialogWindow* Of(HWND dialog);

  std::vector<DialogWindow> windows_;
  HWND topmost_{};
};
