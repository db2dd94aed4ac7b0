// Shows the device's RGB screen in an SDL window, presented in step with the
// display and only where it changed. A dialog's window shows only the
// dialog's rectangle of it. How it reaches the window is chosen once per
// window (sdl_presenter.cpp says which way when, and why).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/device/buffer_memory.h"

class SdlPresenter {
 public:
  SdlPresenter() = default;
  SdlPresenter(const SdlPresenter&) = delete;
  SdlPresenter& operator=(const SdlPresenter&) = delete;
  ~SdlPresenter() { Detach(); }

  // Makes what shows the screen in `window`: the accelerated renderer with
  // vsync comes first unless `softwareOnly`, and gives way to the window's
  // own surface where its GL draws on the processor or has no visual.
  bool Attach(SDL_Window* window, bool softwareOnly, std::string& error);
  void Detach();

  // From now on only this rectangle of the screen (clipped to it) is shown,
  // unpaced: a dialog's window redraws only when the dialog changed.
  void ShowPart(const SDL_Rect& part);

  // Presents when the screen changed since the last present, or after
  // Invalidate. Returns at most once per display refresh: with vsync the
  // present waits for it; without, the time left is slept here. A frame
  // that left the screen as it was (ScreenRepeats) presents nothing but
  // still takes its refresh.
  void PresentIfChanged();
  // The window lost what it showed (exposed, resized, renderer reset).
  void Invalidate() { stale_ = true; }

 private:
  enum class Way { None, Texture, Surface };

  bool MakeRenderer(bool softwareOnly);
  bool MakeTexture(int width, int height);
  bool UseSurface();
  // The part of the screen shown, clipped to the screen; empty when none.
  SDL_Rect Source() const;
  void PresentTexture(const SDL_Rect& source);
  bool PresentSurface();
  void PaceAfterPresent();
  void PaceRepeatedFrame();

  SDL_Window* window_ = nullptr;
  Way way_ = Way::None;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  // The window surface last drawn into; another one (the window was
  // resized) holds nothing of the screen yet.
  SDL_Surface* surface_ = nullptr;
  int surfaceWidth_ = 0;
  int surfaceHeight_ = 0;
  // What the window surface holds of the pending stretches.
  ScreenBufferMemory surfaceMemory_;
  uint64_t shownGeneration_ = 0;
  uint64_t shownRepeats_ = 0;
  bool stale_ = true;
  bool whole_ = true;
  SDL_Rect part_{};
  double refreshSeconds_ = 1.0 / 60.0;
  uint64_t lastPresent_ = 0;  // performance counter
};
