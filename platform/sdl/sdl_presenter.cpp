// The screen's way onto the display. The whole screen is copied into the
// texture at each present: the device does not tell which rows changed,
// and a full copy costs far less than a refresh.
#include "platform/sdl/sdl_presenter.h"

#include <chrono>
#include <thread>

#include "platform/gdi.h"

namespace {

constexpr int kDefaultRefreshHz = 60;

}  // namespace

bool SdlPresenter::Attach(SDL_Window* window, bool softwareOnly, std::string& error) {
  Detach();
  window_ = window;
  // A renderer that cannot hold a texture of the screen's size (a GL limit
  // below a very large display) gives way to the next one.
  const Uint32 candidates[] = {SDL_RENDERER_ACCELERATED, SDL_RENDERER_SOFTWARE};
  for (Uint32 kind : candidates) {
    if (softwareOnly && kind == SDL_RENDERER_ACCELERATED) continue;
    renderer_ = SDL_CreateRenderer(window, -1, kind | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) continue;
    const SDL_Rect source = Source();
    if (MakeTexture(source.w, source.h)) break;
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
  if (!renderer_) {
    error = std::string("no renderer for the screen: ") + SDL_GetError();
    window_ = nullptr;
    return false;
  }
  SDL_DisplayMode mode{};
  const int hz = SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0
                     ? mode.refresh_rate
                     : kDefaultRefreshHz;
  refreshSeconds_ = 1.0 / hz;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  stale_ = true;
  return true;
}

void SdlPresenter::Detach() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  textureWidth_ = textureHeight_ = 0;
}

void SdlPresenter::ShowPart(const SDL_Rect& part) {
  whole_ = false;
  part_ = part;
  stale_ = true;
}

SDL_Rect SdlPresenter::Source() const {
  const SDL_Rect screen{0, 0, ScreenPixelWidth(), ScreenPixelHeight()};
  if (whole_) return screen;
  SDL_Rect clipped{};
  if (!SDL_IntersectRect(&part_, &screen, &clipped)) return SDL_Rect{};
  return clipped;
}

bool SdlPresenter::MakeTexture(int width, int height) {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  textureWidth_ = textureHeight_ = 0;
  if (width <= 0 || height <= 0) return false;
  // 0x00RRGGBB words, exactly the device's screen pixels.
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                               width, height);
  if (!texture_) return false;
  textureWidth_ = width;
  textureHeight_ = height;
  // A window of another size shows the screen whole, scaled evenly and
  // centred, with black bars; mouse positions are scaled back by SDL.
  SDL_RenderSetLogicalSize(renderer_, width, height);
  return true;
}

void SdlPresenter::PresentIfChanged() {
  if (!renderer_) return;
  const uint64_t generation = ScreenGeneration();
  if (!stale_ && generation == shownGeneration_) return;
  const SDL_Rect source = Source();
  if ((source.w != textureWidth_ || source.h != textureHeight_) &&
      !MakeTexture(source.w, source.h)) {
    return;
  }

  const int pitch = ScreenPixelWidth();
  SDL_UpdateTexture(texture_, nullptr, ScreenPixels() + source.y * pitch + source.x, pitch * 4);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  shownGeneration_ = generation;
  stale_ = false;
  if (whole_) PaceAfterPresent();
}

// A present that came back well inside a refresh was not held by vsync (a
// software renderer, a virtual display, a driver that ignores the swap
// interval): wait out the rest of the refresh, so the zoom still runs one
// step per refresh and not as fast as the processor allows.
void SdlPresenter::PaceAfterPresent() {
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  const uint64_t now = SDL_GetPerformanceCounter();
  const double elapsed = lastPresent_ ? static_cast<double>(now - lastPresent_) / frequency : 1.0;
  if (elapsed < 0.75 * refreshSeconds_) {
    std::this_thread::sleep_for(std::chrono::duration<double>(refreshSeconds_ - elapsed));
    lastPresent_ = SDL_GetPerformanceCounter();
  } else {
    lastPresent_ = now;
  }
}
