// The dialogs' own windows. A dialog paints its frame and caption itself,
// so its window is borderless; the window manager only stacks and closes it.
#include "platform/sdl/sdl_dialog_windows.h"

#include <algorithm>
#include <cstring>

namespace {

SDL_Rect PartOf(const RECT& r) { return SDL_Rect{r.left, r.top, r.right - r.left, r.bottom - r.top}; }

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

SdlDialogWindows::DialogWindow* SdlDialogWindows::Of(HWND dialog) {
  for (DialogWindow& w : windows_) {
    if (w.Dialog == dialog) return &w;
  }
  return nullptr;
}

bool SdlDialogWindows::Open(const TopLevelWindowInfo& dialog, SDL_Point origin,
                            std::string& error) {
  const SDL_Rect part = PartOf(dialog.Rect);
  // Nothing of an empty dialog could be shown.
  if (part.w <= 0 || part.h <= 0) return true;
  SDL_Window* window =
      SDL_CreateWindow(dialog.Title.c_str(), origin.x + part.x, origin.y + part.y, part.w, part.h,
                       SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
  if (!window) {
    error = SDL_GetError();
    return false;
  }
  auto presenter = std::make_unique<SdlPresenter>();
  presenter->ShowPart(part);
  if (!presenter->Attach(window, false, error)) {
    SDL_DestroyWindow(window);
    return false;
  }
  // A window manager keeps a modal dialog above its owner.
  if (DialogWindow* owner = Of(dialog.Owner)) SDL_SetWindowModalFor(window, owner->Window);
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "wayland") == 0) SDL_SetWindowHitTest(window, HitTest, this);
  presenter->PresentIfChanged();
  SDL_ShowWindow(window);
  // A dialog keeps its size: a tiling compositor floats a window whose
  // smallest and largest sizes are one, instead of stretching it. SDL tells
  // a Wayland compositor those sizes only once the window is shown, and
  // before its first picture.
  SDL_SetWindowMinimumSize(window, part.w, part.h);
  SDL_SetWindowMaximumSize(window, part.w, part.h);
  windows_.push_back(DialogWindow{dialog.Handle, window, SDL_GetWindowID(window), dialog.Rect,
                                  dialog.Caption, std::move(presenter)});
  return true;
}

SDL_HitTestResult SdlDialogWindows::HitTest(SDL_Window* window, const SDL_Point* at, void* data) {
  for (const DialogWindow& w : static_cast<SdlDialogWindows*>(data)->windows_) {
    if (w.Window != window) continue;
    const RECT& c = w.Caption;
    const bool onCaption = at->x >= c.left && at->x < c.right && at->y >= c.top && at->y < c.bottom;
    return onCaption ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
  }
  return SDL_HITTEST_NORMAL;
}

bool SdlDialogWindows::Sync(const std::vector<TopLevelWindowInfo>& shown, SDL_Point origin,
                            std::string& error) {
  // Windows whose dialog went or was hidden close first.
  for (auto it = windows_.begin(); it != windows_.end();) {
    const bool stays = std::any_of(shown.begin(), shown.end(), [&](const TopLevelWindowInfo& d) {
      return d.Handle == it->Dialog;
    });
    if (stays) {
      ++it;
      continue;
    }
    it->Presenter.reset();
    SDL_DestroyWindow(it->Window);
    it = windows_.erase(it);
  }
  // New ones open bottom first, so each maps above those below it.
  for (auto d = shown.rbegin(); d != shown.rend(); ++d) {
    DialogWindow* w = Of(d->Handle);
    if (!w) {
      if (!Open(*d, origin, error)) return false;
      continue;
    }
    if (!SameRect(w->Rect, d->Rect)) {
      const SDL_Rect part = PartOf(d->Rect);
      SDL_SetWindowPosition(w->Window, origin.x + part.x, origin.y + part.y);
      SDL_SetWindowSize(w->Window, part.w, part.h);
      w->Presenter->ShowPart(part);
      w->Rect = d->Rect;
    }
    w->Caption = d->Caption;
  }
  const HWND top = shown.empty() ? HWND{} : shown.front().Handle;
  if (top == topmost_) return true;
  topmost_ = top;
  if (DialogWindow* w = Of(top)) {
    SDL_RaiseWindow(w->Window);
    // Without a window manager nobody else gives the new top window the
    // keys, and the focus of a closed window would go nowhere.
    SDL_SetWindowInputFocus(w->Window);
  }
  return true;
}

void SdlDialogWindows::PresentIfChanged() {
  for (DialogWindow& w : windows_) w.Presenter->PresentIfChanged();
}

void SdlDialogWindows::Invalidate() {
  for (DialogWindow& w : windows_) w.Presenter->Invalidate();
}

void SdlDialogWindows::Clear() {
  for (DialogWindow& w : windows_) {
    w.Presenter.reset();
    SDL_DestroyWindow(w.Window);
  }
  windows_.clear();
  topmost_ = HWND{};
}

bool SdlDialogWindows::Find(Uint32 windowId, HWND& dialog, SDL_Point& screenOrigin) const {
  for (const DialogWindow& w : windows_) {
    if (w.Id != windowId) continue;
    dialog = w.Dialog;
    screenOrigin = SDL_Point{w.Rect.left, w.Rect.top};
    return true;
  }
  return false;
}

SDL_Window* SdlDialogWindows::Topmost() const {
  for (const DialogWindow& w : windows_) {
    if (w.Dialog == topmost_) return w.Window;
  }
  return windows_.empty() ? nullptr : windows_.back().Window;
}
