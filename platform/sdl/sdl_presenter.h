// Shows the device's RGB screen in an SDL window: a streaming texture the
// size of the screen, scaled to the window (the same size, unless a foreign
// window has been resized since the start), presented in step with the
// display. A dialog's window shows only the dialog's rectangle of it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

class SdlPresenter {
 public:
  SdlPresenter() = default;
  SdlPresenter(const SdlPresenter&) = delete;
  SdlPresenter& operator=(const SdlPresenter&) = delete;
  ~SdlPresenter() { Detach(); }

  // Makes the renderer and the texture for `window`. The accelerated
  // renderer with vsync comes first unless `softwareOnly`; the software
  // renderer is the fallback where GL has no visual.
  bool Attach(SDL_Window* window, bool softwareOnly, std::string& error);
  void Detach();

  // From now on only this rectangle of the screen (clipped to it) is shown,
  // unpaced: a dialog's window redraws only when the dialog changed.
  void ShowPart(const SDL_Rect& part);

  // Presents when the screen changed since the last present, or after
  // Invalidate. Returns at most once per display refresh: with vsync the
  // present waits for it; without, the time left is slept here.
  void PresentIfChanged();
  // The window lost what it showed (exposed, resized, renderer reset).
  void Invalidate() { stale_ = true; }

 private:
  bool MakeTexture(int width, int height);
  // The part of the screen shown, clipped to the screen; empty when none.
  SDL_Rect Source() const;
  void PaceAfterPresent();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  uint64_t shownGeneration_ = 0;
  bool stale_ = true;
  bool whole_ = true;
  SDL_Rect part_{};
  double refreshSeconds_ = 1.0 / 60.0;
  uint64_t lastPresent_ = 0;  // performance counter
};
