// A surface's presents: its output's part of the device's screen copied
// into shared-memory buffers of the surface's real size and committed there.
//
// The screen's changes are handed to every surface, each keeping those that
// fall in its part until it presents; a surface whose part did not change
// is not presented at all. A present draws only the changed rectangles,
// into a buffer the compositor has released (DrawScreenArea: a step's
// stretch is widened straight into it), and damages only those; each
// buffer remembers the present that last drew into it and is brought up to
// date with every change since. The next present waits for the frame
// callback of the last one (at most a refresh), so that no more is
// presented than the output shows; how many zoom steps a refresh shows is
// the step clock's.
//
// A part that fades (screen_fade.h) is shown whole at each present.
//
// Where the part is smaller than the surface (the output got a larger mode
// and the screen is not yet laid out anew), it is shown at its own pixels in
// the middle, black around it, never stretched.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>

#include "platform/device/buffer_memory.h"
#include "platform/device/screen_changes.h"
#include "platform/wayland/shm_buffer.h"
#include "platform/wayland/wayland_globals.h"
#include "platform/win_types.h"

struct WaylandOutput;
struct wl_callback;
struct wl_surface;
struct wp_viewport;

// The surface a part is presented on.
struct PresentSurface {
  wl_surface* Base = nullptr;
  wp_viewport* Viewport = nullptr;  // the buffer is shown through it, where there is one
  int Width = 0;                    // logical
  int Height = 0;
  int RealWidth = 0;  // in pixels
  int RealHeight = 0;
  int Scale = 1;  // its output's, where no viewport scales the buffer
  int64_t RefreshMicroseconds = 16667;
};

// Where the part lies in the surface's buffer.
struct ScreenPlacement {
  int BufferWidth = 0;
  int BufferHeight = 0;
  int OffsetX = 0;  // of the part's top-left corner in the buffer
  int OffsetY = 0;
};
// A part larger than the surface is shown whole, scaled down by the
// viewport; a smaller one in the middle at its own pixels.
ScreenPlacement PlacePart(const PresentSurface& surface, int partWidth, int partHeight);
// A refresh of `output` (60 Hz when it says none).
int64_t RefreshMicroseconds(const WaylandOutput* output);

class SurfacePresents {
 public:
  explicit SurfacePresents(const WaylandGlobals& globals) : globals_(globals) {}
  SurfacePresents(const SurfacePresents&) = delete;
  SurfacePresents& operator=(const SurfacePresents&) = delete;

  // The part of the screen shown; a new part is shown whole at the next
  // present.
  void ShowPart(const RECT& part);
  const RECT& Part() const { return part_; }
  bool HasPart() const { return part_.right > part_.left && part_.bottom > part_.top; }
  // The screen's changes since the last call, of which this part keeps its
  // own.
  void Note(const ScreenChanges& changes);
  // The part is shown whole at the next present (a new or resized surface,
  // a fade).
  void Invalidate() { stale_ = true; }
  // Whether the part changed since it was last shown.
  bool Due() const { return HasPart() && (stale_ || pending_.Count() > 0); }
  bool FramePending() const { return frame_ != nullptr; }
  // The earliest time of the next present: a compositor answers a frame
  // committed while it draws the output at once, though the picture shows
  // only at the next refresh, so presents keep three quarters of a refresh
  // apart.
  std::chrono::steady_clock::time_point Earliest() const;
  // Presents its part of the shown screen on `surface`; false when no
  // buffer is free (it is tried again at the next pump, the changes kept).
  bool Present(const PresentSurface& surface);
  // The buffers go (the compositor may still hold them; new ones are made
  // for the next present).
  void Drop();
  // Forgets them without a word to the compositor (a lost connection).
  void Forget();

  // ---- what the listener calls ----
  void FrameDone();

 private:
  static constexpr int kBufferCount = 3;
  // Presents whose changes are remembered for the buffers that missed them.
  static constexpr int kHistory = 8;

  ShmBuffer* FreeBuffer(int width, int height);
  bool CopiedLater(const ScreenArea& area, uint64_t present) const;

  const WaylandGlobals& globals_;
  RECT part_{};
  std::array<ShmBuffer, kBufferCount> buffers_;
  // What each buffer holds of the pending stretches, and the shift of
  // screen to buffer positions it was drawn at.
  std::array<ScreenBufferMemory, kBufferCount> memories_;
  std::array<std::array<int, 2>, kBufferCount> memoryShifts_{};
  // The part's changes not yet presented, in screen coordinates.
  ScreenChanges pending_;
  // The changes of the last presents, by present number modulo kHistory.
  std::array<ScreenChanges, kHistory> history_{};
  uint64_t presents_ = 0;
  bool stale_ = true;
  std::chrono::steady_clock::time_point lastPresent_{};
  int64_t lastRefreshMicroseconds_ = 16667;
  wl_callback* frame_ = nullptr;
};
