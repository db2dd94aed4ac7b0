// The zoom's presents (wayland_present.h).
#include "platform/wayland/wayland_present.h"

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/device/gdi.h"
#include "platform/device/screen_fade.h"
#include "platform/wayland/connection_loss.h"
#include "viewporter-client.h"

namespace {

constexpr int kDefaultRefreshMhz = 60000;

void OnFrameDone(void* data, wl_callback*, uint32_t) {
  static_cast<ZoomPresents*>(data)->FrameDone();
}
const wl_callback_listener kFrameListener{OnFrameDone};

}  // namespace

ScreenPlacement PlaceScreen(const CoverSurface& zoom, int screenWidth, int screenHeight) {
  ScreenPlacement place;
  place.BufferWidth = std::max(screenWidth, zoom.RealWidth());
  place.BufferHeight = std::max(screenHeight, zoom.RealHeight());
  place.OffsetX = (place.BufferWidth - screenWidth) / 2;
  place.OffsetY = (place.BufferHeight - screenHeight) / 2;
  return place;
}

void ZoomPresents::FrameDone() {
  wl_callback_destroy(frame_);
  frame_ = nullptr;
}

bool ZoomPresents::Due() const {
  return stale_ || ScreenFading() || ScreenGeneration() != shownGeneration_;
}

int64_t ZoomPresents::RefreshMicroseconds(const CoverSurface* zoom) const {
  const int mhz = zoom && zoom->On->RefreshMhz > 0 ? zoom->On->RefreshMhz : kDefaultRefreshMhz;
  return std::max<int64_t>(1000, 1000000000LL / mhz);
}

std::chrono::steady_clock::time_point ZoomPresents::Earliest() const {
  return lastPresent_ + std::chrono::microseconds(lastRefreshMicroseconds_ * 3 / 4);
}

ShmBuffer* ZoomPresents::FreeBuffer(int width, int height) {
  for (ShmBuffer& buffer : buffers_) {
    if (buffer.Buffer() && (buffer.Width() != width || buffer.Height() != height)) {
      buffer.Destroy();
      buffer.DrawnAt = 0;
    }
  }
  for (ShmBuffer& buffer : buffers_) {
    if (buffer.Buffer() && !buffer.Busy()) return &buffer;
  }
  for (ShmBuffer& buffer : buffers_) {
    if (!buffer.Buffer()) {
      buffer.DrawnAt = 0;
      return buffer.Create(globals_.Shm, width, height) ? &buffer : nullptr;
    }
  }
  return nullptr;
}

// Whether a present after `present` (up to this one) changed all of `area`.
bool ZoomPresents::CopiedLater(const ScreenArea& area, uint64_t present) const {
  for (uint64_t later = present + 1; later <= presents_; ++later) {
    const ScreenChanges& changes = history_[later % kHistory];
    for (int i = 0; i < changes.Count(); ++i) {
      const ScreenArea& c = changes[i];
      if (c.x <= area.x && c.y <= area.y && c.x + c.width >= area.x + area.width &&
          c.y + c.height >= area.y + area.height) {
        return true;
      }
    }
  }
  return false;
}

bool ZoomPresents::Present(CoverSurface& zoom) {
  const int width = ScreenPixelWidth();
  const int height = ScreenPixelHeight();
  const ScreenPlacement place = PlaceScreen(zoom, width, height);
  const int bufferWidth = place.BufferWidth;
  const int bufferHeight = place.BufferHeight;
  const int offsetX = place.OffsetX;
  const int offsetY = place.OffsetY;
  ShmBuffer* buffer = FreeBuffer(bufferWidth, bufferHeight);
  if (!buffer) return false;
  // During a fade the blend is shown, whole at each present.
  if (ScreenFading()) {
    AdvanceScreenFade();
    stale_ = true;
  }
  const uint32_t* pixels = ShownScreenPixels();
  ++presents_;
  ScreenChanges& now = history_[presents_ % kHistory];
  now = TakeScreenChanges();
  if (stale_) {
    now.Clear();
    now.Add(0, 0, width, height, width, height);
  }
  auto copy = [&](const ScreenArea& area) {
    for (int y = area.y; y < area.y + area.height; ++y) {
      std::memcpy(buffer->Pixels() + static_cast<size_t>(y + offsetY) * bufferWidth + area.x +
                      offsetX,
                  pixels + static_cast<size_t>(y) * width + area.x,
                  static_cast<size_t>(area.width) * 4);
    }
  };
  // Everything drawn since this buffer was last drawn into, each part once:
  // a step draws the same canvas rectangle as the one before.
  if (buffer->DrawnAt == 0 || presents_ - buffer->DrawnAt >= kHistory) {
    copy(ScreenArea{0, 0, width, height});
  } else {
    for (uint64_t p = buffer->DrawnAt + 1; p <= presents_; ++p) {
      const ScreenChanges& changes = history_[p % kHistory];
      for (int i = 0; i < changes.Count(); ++i) {
        if (!CopiedLater(changes[i], p)) copy(changes[i]);
      }
    }
  }
  const bool whole = buffer->DrawnAt == 0 || stale_;
  buffer->DrawnAt = presents_;

  if (zoom.Viewport) {
    wp_viewport_set_destination(zoom.Viewport, zoom.Width, zoom.Height);
  } else if (bufferWidth == zoom.Width * zoom.On->Scale &&
             bufferHeight == zoom.Height * zoom.On->Scale) {
    wl_surface_set_buffer_scale(zoom.Base, zoom.On->Scale);
  }
  wl_surface_attach(zoom.Base, buffer->Buffer(), 0, 0);
  if (whole) {
    wl_surface_damage_buffer(zoom.Base, 0, 0, bufferWidth, bufferHeight);
  } else {
    for (int i = 0; i < now.Count(); ++i) {
      wl_surface_damage_buffer(zoom.Base, now[i].x + offsetX, now[i].y + offsetY, now[i].width,
                               now[i].height);
    }
  }
  if (frame_) wl_callback_destroy(frame_);  // a frame not waited out
  frame_ = wl_surface_frame(zoom.Base);
  wl_callback_add_listener(frame_, &kFrameListener, this);
  wl_surface_commit(zoom.Base);
  buffer->MarkBusy();
  if (wl_display_flush(globals_.Display) < 0 && errno != EAGAIN) ExitOnLostWaylandConnection();
  lastPresent_ = std::chrono::steady_clock::now();
  lastRefreshMicroseconds_ = RefreshMicroseconds(&zoom);
  shownGeneration_ = ScreenGeneration();
  stale_ = false;
  return true;
}

void ZoomPresents::Drop() {
  for (ShmBuffer& buffer : buffers_) buffer.Destroy();
  if (frame_) wl_callback_destroy(frame_);
  frame_ = nullptr;
  stale_ = true;
}

void ZoomPresents::Forget() { frame_ = nullptr; }
