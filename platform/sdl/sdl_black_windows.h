// Black windows over the monitors the zoom does not show on, while the
// saver has the display to itself: nothing of the desktop stays in sight.
// They stand below the zoom's window (heads may overlap), take no part in
// what is drawn, and pass their input on as the zoom's own.
#pragma once

#include <SDL.h>

#include <vector>

// The monitors, primary first, in display coordinates: Xinerama's on X11,
// SDL's displays elsewhere (or when Xinerama says nothing); one area
// reported twice (a mirrored head) counts once.
std::vector<SDL_Rect> MonitorAreas();

class SdlBlackWindows {
 public:
  SdlBlackWindows() = default;
  SdlBlackWindows(const SdlBlackWindows&) = delete;
  SdlBlackWindows& operator=(const SdlBlackWindows&) = delete;
  ~SdlBlackWindows() { Clear(); }

  // A black window over each area (display coordinates); one that cannot
  // be made is left out with a line on stderr: the zoom runs without it.
  void Open(const std::vector<SDL_Rect>& areas);
  // Paints the window with this SDL id again; false when it is none of ours.
  bool Repaint(Uint32 windowId);
  // The top-left corner of the window with this SDL id, in display
  // coordinates; false when it is none of ours.
  bool Find(Uint32 windowId, SDL_Point& corner) const;
  void Clear();

 private:
  struct Black {
    SDL_Window* Window = nullptr;
    Uint32 Id = 0;
    SDL_Rect Area{};
  };
  static void Paint(SDL_Window* window);
  std::vector<Black> windows_;
};
