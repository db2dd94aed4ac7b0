// The screen's way onto the display. Only what the device drew since the
// last present is copied (TakeScreenChanges: the canvas each step, the
// border once, a line of text now and then); the whole screen after the
// window lost its picture. The changed parts are drawn straight into the
// window's surface or the locked texture (DrawScreenArea): a step's
// stretch is widened there, in one pass, not into the screen image first.
//
// Two ways, chosen per window when it is attached:
// - The window's own surface, updated in the changed rectangles only
//   (SDL_UpdateWindowSurfaceRects: shared-memory images on X11), wherever
//   GL would draw on the processor anyway (Mesa's software rasterisers, as
//   on a plain X server), where GL has no visual, and in a host's window.
//   A step then costs a copy of the canvas and nothing more: on a 1280x1024
//   virtual X server at side 600 the whole program takes about 0.06 of a
//   core this way, full screen or in a host's window, against 1.1 through
//   Mesa's software GL even with only the changed rectangles uploaded: GL
//   draws and swaps the whole screen at every refresh however little of the
//   texture changed. It has no vsync: the presents are paced by the clock.
// - A streaming texture through the accelerated renderer with vsync, where
//   GL runs on a graphics processor: the swap is tear-free and paces the
//   zoom, and drawing the whole screen costs the processor next to
//   nothing; only the changed rectangles are uploaded. Dialogs' windows take
//   this way too (a small part, redrawn only when a dialog changes).
// During a fade (screen_fade.h) every present shows the whole blend.
// Either way a present copies only between steps, from the screen as a step
// left it: the window is never shown a picture half drawn. A step that drew
// nothing new (the same part of the same canvas again, ScreenRepeats)
// presents nothing and still takes its refresh.
#include "platform/sdl/sdl_presenter.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/device/gdi.h"
#include "platform/device/screen_fade.h"
#include "platform/framework/step_clock.h"

namespace {

constexpr int kDefaultRefreshHz = 60;

// GL whose renderer string names one of Mesa's rasterisers on the processor.
bool DrawsOnTheProcessor(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return true;
  if (std::strncmp(info.name, "opengl", 6) != 0) return true;
  using GetString = const unsigned char* (*)(unsigned int);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
  if (!name) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
    if (std::strstr(name, soft)) return true;
  }
  return false;
}

SDL_Rect ToRect(const ScreenArea& a) { return SDL_Rect{a.x, a.y, a.width, a.height}; }

}  // namespace

bool SdlPresenter::Attach(SDL_Window* window, bool softwareOnly, std::string& error) {
  Detach();
  window_ = window;
  bool made = false;
  if (!whole_) {
    made = MakeRenderer(softwareOnly);
  } else if (softwareOnly) {
    made = UseSurface() || MakeRenderer(true);
  } else {
    made = MakeRenderer(false);
    if (!made || DrawsOnTheProcessor(renderer_)) {
      Detach();
      window_ = window;
      made = UseSurface() || MakeRenderer(false);
    }
  }
  if (!made) {
    error = std::string("no renderer for the screen: ") + SDL_GetError();
    window_ = nullptr;
    return false;
  }
  SDL_DisplayMode mode{};
  const int hz = SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0
                     ? mode.refresh_rate
                     : kDefaultRefreshHz;
  refreshSeconds_ = 1.0 / hz;
  // Above 60 Hz the presents keep to the zoom's 60 steps a second.
  if (whole_) SetScreenFadeFrames(std::min(hz, static_cast<int>(kZoomStepsPerSecond)));
  stale_ = true;
  return true;
}

bool SdlPresenter::MakeRenderer(bool softwareOnly) {
  // A renderer that cannot hold a texture of the screen's size (a GL limit
  // below a very large display) gives way to the next one.
  const Uint32 candidates[] = {SDL_RENDERER_ACCELERATED, SDL_RENDERER_SOFTWARE};
  for (Uint32 kind : candidates) {
    if (softwareOnly && kind == SDL_RENDERER_ACCELERATED) continue;
    renderer_ = SDL_CreateRenderer(window_, -1, kind | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) continue;
    const SDL_Rect source = Source();
    if (MakeTexture(source.w, source.h)) {
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      way_ = Way::Texture;
      return true;
    }
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
  return false;
}

bool SdlPresenter::UseSurface() {
  // On X11 SDL would otherwise back the window surface with a GL texture of
  // its own, which is the cost this way avoids; and in a host's window a GL
  // driver's threads and requests outlive the window destroyed under them
  // (a crash in those threads as the run ends). It is decided once, at the
  // first window surface of the run.
  if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (!SDL_GetWindowSurface(window_)) return false;
  way_ = Way::Surface;
  surface_ = nullptr;
  return true;
}

void SdlPresenter::Detach() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  texture_ = nullptr;
  renderer_ = nullptr;
  // The window surface belongs to the window and goes with it.
  surface_ = nullptr;
  window_ = nullptr;
  way_ = Way::None;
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
  if (way_ == Way::None) return;
  // A fade changes the whole screen at each of its frames, and once more as
  // it ends.
  if (whole_ && ScreenFading()) {
    AdvanceScreenFade();
    stale_ = true;
  }
  const uint64_t generation = ScreenGeneration();
  const uint64_t repeats = ScreenRepeats();
  if (!stale_ && generation == shownGeneration_) {
    if (whole_ && repeats != shownRepeats_) PaceRepeatedFrame();
    shownRepeats_ = repeats;
    return;
  }
  shownRepeats_ = repeats;
  if (way_ == Way::Surface) {
    // The changes taken are gone: what failed to show is shown whole
    // later, and the zoom keeps to the refresh meanwhile.
    if (!PresentSurface()) {
      stale_ = true;
      PaceAfterPresent();
      return;
    }
  } else {
    const SDL_Rect source = Source();
    if ((source.w != textureWidth_ || source.h != textureHeight_) &&
        !MakeTexture(source.w, source.h)) {
      return;
    }
    PresentTexture(source);
  }
  shownGeneration_ = generation;
  stale_ = false;
  if (whole_) {
    PaceAfterPresent();
    RefreshPresented();
  }
}

void SdlPresenter::PresentTexture(const SDL_Rect& source) {
  const int pitch = ScreenPixelWidth();
  // A dialog's part is small and goes by the generation alone.
  const ScreenChanges changes = whole_ ? TakeScreenChanges() : ScreenChanges{};
  const uint32_t* pixels = stale_ || !whole_ ? ShownScreenPixels() : nullptr;
  if (stale_ || !whole_) {
    SDL_UpdateTexture(texture_, nullptr, pixels + source.y * pitch + source.x, pitch * 4);
  } else {
    for (int i = 0; i < changes.Count(); ++i) {
      const SDL_Rect area = ToRect(changes[i]);
      void* locked = nullptr;
      int lockedPitch = 0;
      if (SDL_LockTexture(texture_, &area, &locked, &lockedPitch) == 0) {
        DrawScreenArea(changes[i], static_cast<uint32_t*>(locked),
                       static_cast<size_t>(lockedPitch) / 4);
        SDL_UnlockTexture(texture_);
      } else {
        SDL_UpdateTexture(texture_, &area, ShownScreenPixels() + area.y * pitch + area.x,
                          pitch * 4);
      }
    }
  }
  // The whole frame is drawn each time: after a swap the back buffer holds
  // nothing that can be counted on.
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

bool SdlPresenter::PresentSurface() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return false;
  const int width = ScreenPixelWidth();
  const int height = ScreenPixelHeight();
  const ScreenChanges changes = TakeScreenChanges();
  const bool whole = stale_ || surface != surface_ || surface->w != surfaceWidth_ ||
                     surface->h != surfaceHeight_;
  surface_ = surface;
  surfaceWidth_ = surface->w;
  surfaceHeight_ = surface->h;
  if (whole) surfaceMemory_.Forget();
  if (surface->w != width || surface->h != height) {
    // A host's window resized after the start: the screen whole, scaled
    // evenly and centred, with black bars. Rare, so drawn whole each time.
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(ShownScreenPixels()), width, height, 32, width * 4,
        SDL_PIXELFORMAT_RGB888);
    if (!screen) return false;
    const double scale = std::min(static_cast<double>(surface->w) / width,
                                  static_cast<double>(surface->h) / height);
    SDL_Rect place{0, 0, static_cast<int>(width * scale), static_cast<int>(height * scale)};
    place.x = (surface->w - place.w) / 2;
    place.y = (surface->h - place.h) / 2;
    surfaceMemory_.Forget();
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_BlitScaled(screen, nullptr, surface, &place);
    SDL_FreeSurface(screen);
    return SDL_UpdateWindowSurface(window_) == 0;
  }
  SDL_Rect rects[ScreenChanges::kCapacity];
  int count = 0;
  if (whole) {
    rects[count++] = SDL_Rect{0, 0, width, height};
  } else {
    for (int i = 0; i < changes.Count(); ++i) rects[count++] = ToRect(changes[i]);
  }
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  const int bytes = surface->format->BytesPerPixel;
  // The device's own 0x00RRGGBB words (a 24-bit X visual's): drawn
  // straight in; another format through a conversion of the screen image.
  const bool same = surface->format->format == SDL_PIXELFORMAT_RGB888 && surface->pitch % 4 == 0;
  for (int i = 0; i < count; ++i) {
    const SDL_Rect& r = rects[i];
    uint8_t* at = static_cast<uint8_t*>(surface->pixels) + r.y * surface->pitch + r.x * bytes;
    if (same) {
      DrawScreenArea(ScreenArea{r.x, r.y, r.w, r.h}, reinterpret_cast<uint32_t*>(at),
                     static_cast<size_t>(surface->pitch) / 4, &surfaceMemory_);
      continue;
    }
    surfaceMemory_.Forget();
    SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGB888, ShownScreenPixels() + r.y * width + r.x,
                      width * 4, surface->format->format, at, surface->pitch);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return count == 0 || SDL_UpdateWindowSurfaceRects(window_, rects, count) == 0;
}

// A present that came back well inside a refresh was not held by vsync (the
// window surface, a software renderer, a virtual display, a driver that
// ignores the swap interval): wait out the rest of the refresh, so the zoom
// still runs one step per refresh and not as fast as the processor allows.
void SdlPresenter::PaceAfterPresent() {
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  const uint64_t now = SDL_GetPerformanceCounter();
  const double elapsed = lastPresent_ ? static_cast<double>(now - lastPresent_) / frequency : 1.0;
  if (elapsed < 0.75 * refreshSeconds_) {
    std::this_thread::sleep_for(std::chrono::duration<double>(refreshSeconds_ - elapsed));
    // The refresh is the one slept for, not the moment the sleep ended: an
    // overshoot that added up would drift the presents off the zoom's clock.
    lastPresent_ += static_cast<uint64_t>(refreshSeconds_ * static_cast<double>(frequency));
  } else {
    lastPresent_ = now;
  }
}

// The refresh a repeated frame takes, counted from the last present. With
// vsync the next present waits for the refresh after the one slept past
// here, so the sleep goes a quarter refresh beyond it, clear of the jitter
// between the display's clock and ours.
void SdlPresenter::PaceRepeatedFrame() {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const auto refresh = static_cast<uint64_t>(refreshSeconds_ * frequency);
  const uint64_t wait = way_ == Way::Texture ? refresh + refresh / 4 : refresh;
  const uint64_t now = SDL_GetPerformanceCounter();
  if (!lastPresent_ || now - lastPresent_ >= wait) {
    lastPresent_ = now;
    return;
  }
  std::this_thread::sleep_for(
      std::chrono::duration<double>(static_cast<double>(lastPresent_ + wait - now) / frequency));
  lastPresent_ += refresh;
}
