// The zoom's presents: the device's screen copied into shared-memory
// buffers of the zoom surface's real size and committed there.
//
// A present copies only the rectangles the device says changed, into a
// buffer the compositor has released, and damages only those; each buffer
// remembers the present that last drew into it and is brought up to date
// with every change since. The next present waits for the frame callback of
// the last one (at most a refresh), so that no more is presented than the
// output shows; how many zoom steps a refresh shows is the step clock's.
//
// During a fade (screen_fade.h) every present shows the whole blend, one
// step of it further.
//
// Where the screen is smaller than the surface (the output got a larger
// mode after the screen was made), it is shown at its own pixels in the
// middle, black around it, never stretched.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>

#include "platform/device/screen_changes.h"
#include "platform/wayland/shm_buffer.h"
#include "platform/wayland/wayland_surfaces.h"

struct wl_callback;

// Where the screen lies in the zoom surface's buffer.
struct ScreenPlacement {
  int BufferWidth = 0;
  int BufferHeight = 0;
  int OffsetX = 0;  // of the screen's top-left corner in the buffer
  int OffsetY = 0;
};
// A screen larger than the surface is shown whole, scaled down by the
// viewport; a smaller one in the middle at its own pixels.
ScreenPlacement PlaceScreen(const CoverSurface& zoom, int screenWidth, int screenHeight);

class ZoomPresents {
 public:
  explicit ZoomPresents(const WaylandGlobals& globals) : globals_(globals) {}
  ZoomPresents(const ZoomPresents&) = delete;
  ZoomPresents& operator=(const ZoomPresents&) = delete;

  // The screen is shown whole at the next present (a new or resized
  // surface).
  void Invalidate() { stale_ = true; }
  // Whether the screen changed since it was last shown, or fades.
  bool Due() const;
  bool FramePending() const { return frame_ != nullptr; }
  // The earliest time of the next present: a compositor answers a frame
  // committed while it draws the output at once, though the picture shows
  // only at the next refresh, so presents keep three quarters of a refresh
  // apart.
  std::chrono::steady_clock::time_point Earliest() const;
  // Presents the screen on `zoom`; false when no buffer is free (it is
  // tried again at the next pump).
  bool Present(CoverSurface& zoom);
  // The buffers go (the zoom surface went; the compositor may still hold
  // them, and new ones are made for the next surface).
  void Drop();
  // Forgets them without a word to the compositor (a lost connection).
  void Forget();
  int64_t RefreshMicroseconds(const CoverSurface* zoom) const;

  // ---- what the listener calls ----
  void FrameDone();

 private:
  static constexpr int kBufferCount = 3;
  // Presents whose changes are remembered for the buffers that missed them.
  static constexpr int kHistory = 8;

  ShmBuffer* FreeBuffer(int width, int height);
  bool CopiedLater(const ScreenArea& area, uint64_t present) const;

  const WaylandGlobals& globals_;
  std::array<ShmBuffer, kBufferCount> buffers_;
  // The changes of the last presents, by present number modulo kHistory.
  std::array<ScreenChanges, kHistory> history_{};
  uint64_t presents_ = 0;
  uint64_t shownGeneration_ = 0;
  bool stale_ = true;
  std::chrono::steady_clock::time_point lastPresent_{};
  int64_t lastRefreshMicroseconds_ = 16667;
  wl_callback* frame_ = nullptr;
};
