// A surface's presents (wayland_present.h).
#include "platform/wayland/wayland_present.h"

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>

#include "platform/device/gdi.h"
#include "platform/wayland/connection_loss.h"
#include "platform/wayland/wayland_outputs.h"
#include "viewporter-client.h"

namespace {

constexpr int kDefaultRefreshMhz = 60000;

// The data pointer is the SurfacePresents that asked for the frame, so it must not move or go
// while a callback is pending.
void OnFrameDone(void* data, wl_callback*, uint32_t) {
  static_cast<SurfacePresents*>(data)->FrameDone();
}
const wl_callback_listener kFrameListener{OnFrameDone};

}  // namespace

// A 1920x1080 part on a 2560x1440 surface gets a 2560x1440 buffer with offsets 320 and 180. A part
// larger than the surface sets the buffer size itself, with offsets of 0.
ScreenPlacement PlacePart(const PresentSurface& surface, int partWidth, int partHeight) {
  ScreenPlacement place;
  place.BufferWidth = std::max(partWidth, surface.RealWidth);
  place.BufferHeight = std::max(partHeight, surface.RealHeight);
  place.OffsetX = (place.BufferWidth - partWidth) / 2;
  place.OffsetY = (place.BufferHeight - partHeight) / 2;
  return place;
}

int64_t RefreshMicroseconds(const WaylandOutput* output) {
  const int mhz = output && output->RefreshMhz > 0 ? output->RefreshMhz : kDefaultRefreshMhz;
  // Millihertz to microseconds: 60000 gives 16666. The floor of 1000 keeps an absurdly high rate
  // from bringing the interval down to nothing.
  return std::max<int64_t>(1000, 1000000000LL / mhz);
}

// A frame callback fires once, and clearing the pointer is what ends FramePending().
void SurfacePresents::FrameDone() {
  wl_callback_destroy(frame_);
  frame_ = nullptr;
}

// The same rectangle again costs nothing. For a new one the pending changes are dropped, as they
// were clipped to the old part and the whole is due anyway.
void SurfacePresents::ShowPart(const RECT& part) {
  if (part.left == part_.left && part.top == part_.top && part.right == part_.right &&
      part.bottom == part_.bottom) {
    return;
  }
  part_ = part;
  pending_.Clear();
  stale_ = true;
}

void SurfacePresents::Note(const ScreenChanges& changes) {
  for (int i = 0; i < changes.Count(); ++i) {
    const ScreenArea& c = changes[i];
    const long long x0 = std::max<long long>(c.x, part_.left);
    const long long y0 = std::max<long long>(c.y, part_.top);
    const long long x1 = std::min<long long>(c.x + c.width, part_.right);
    const long long y1 = std::min<long long>(c.y + c.height, part_.bottom);
    // Edges that only touch are no overlap. A change from x 1900 to 1940 leaves 1900 to 1920 with
    // a part ending at 1920, and the rest with its neighbour.
    if (x0 < x1 && y0 < y1) pending_.Add(x0, y0, x1, y1, part_.right, part_.bottom);
  }
}

std::chrono::steady_clock::time_point SurfacePresents::Earliest() const {
  // At 16667 microseconds a refresh, this is 12500 after the last present.
  return lastPresent_ + std::chrono::microseconds(lastRefreshMicroseconds_ * 3 / 4);
}

ShmBuffer* SurfacePresents::FreeBuffer(int width, int height) {
  // Buffers of another size go first, busy or not, which frees their slots for the loops below. A
  // released buffer is then preferred to a new one, so further buffers are made only while the
  // others are held.
  for (ShmBuffer& buffer : buffers_) {
    if (buffer.Buffer() && (buffer.Width() != width || buffer.Height() != height)) {
      buffer.Destroy();
    }
  }
  for (ShmBuffer& buffer : buffers_) {
    if (buffer.Buffer() && !buffer.Busy()) return &buffer;
  }
  for (ShmBuffer& buffer : buffers_) {
    if (!buffer.Buffer()) return buffer.Create(globals_.Shm, width, height) ? &buffer : nullptr;
  }
  return nullptr;
}

// Whether a present after `present` (up to this one) changed all of `area`.
bool SurfacePresents::CopiedLater(const ScreenArea& area, uint64_t present) const {
  // Starts one past the change's own present, or each change would count as covering itself. One
  // later rectangle must hold the whole area; two that cover it together do not count, and it is
  // merely copied twice.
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

bool SurfacePresents::Present(const PresentSurface& surface) {
  if (!HasPart()) return false;
  const int partWidth = part_.right - part_.left;
  const int partHeight = part_.bottom - part_.top;
  const ScreenPlacement place = PlacePart(surface, partWidth, partHeight);
  ShmBuffer* buffer = FreeBuffer(place.BufferWidth, place.BufferHeight);
  // Nothing has been altered by now except the buffers, so the pending changes survive for the
  // next try.
  if (!buffer) return false;
  // Counted up before use, so the first present is 1 and a DrawnAt of 0 can mean a buffer not
  // drawn into yet.
  ++presents_;
  ScreenChanges& now = history_[presents_ % kHistory];
  now = pending_;
  pending_.Clear();
  if (stale_) {
    now.Clear();
    now.Add(part_.left, part_.top, part_.right, part_.bottom, part_.right, part_.bottom);
  }
  // Buffer positions of a screen position.
  const int shiftX = place.OffsetX - part_.left;
  // With a part starting at x 1920 and an offset of 320, shiftX is -1600, and screen x 1920 lands
  // at buffer x 320.
  const int shiftY = place.OffsetY - part_.top;
  // Straight into the buffer: a step's stretch is widened there, over
  // what the buffer shows of it.
  const size_t index = static_cast<size_t>(buffer - buffers_.data());
  ScreenBufferMemory& memory = memories_[index];
  const std::array<int, 2> shift{shiftX, shiftY};
  auto copy = [&](const ScreenArea& area) {
    DrawScreenArea(area,
                   buffer->Pixels() + static_cast<size_t>(area.y + shiftY) * place.BufferWidth +
                       area.x + shiftX,
                   static_cast<size_t>(place.BufferWidth), &memory);
  };
  // Everything drawn since this buffer was last drawn into, each part once:
  // a step draws the same canvas rectangle as the one before.
  const bool whole = buffer->DrawnAt == 0 || stale_;
  // What the memory holds is tied to buffer positions, so it is worthless for a new buffer or once
  // the shift differs.
  if (buffer->DrawnAt == 0 || memoryShifts_[index] != shift) memory.Forget();
  memoryShifts_[index] = shift;
  // The history is a ring of 8, so a buffer 8 or more presents behind is drawn whole instead of
  // replayed.
  if (buffer->DrawnAt == 0 || presents_ - buffer->DrawnAt >= kHistory) {
    copy(ScreenArea{part_.left, part_.top, partWidth, partHeight});
  } else {
    // A buffer drawn at present 5 and used again at 7 replays 6 and 7. A change of 6 lying inside
    // one of 7 is left to the later copy.
    for (uint64_t p = buffer->DrawnAt + 1; p <= presents_; ++p) {
      const ScreenChanges& changes = history_[p % kHistory];
      for (int i = 0; i < changes.Count(); ++i) {
        if (!CopiedLater(changes[i], p)) copy(changes[i]);
      }
    }
  }
  buffer->DrawnAt = presents_;

  // Without a viewport, the scale is set only when the buffer is exactly the logical size times
  // it, such as 3840x2160 for 1920x1080 at 2.
  if (surface.Viewport) {
    wp_viewport_set_destination(surface.Viewport, surface.Width, surface.Height);
  } else if (place.BufferWidth == surface.Width * surface.Scale &&
             place.BufferHeight == surface.Height * surface.Scale) {
    wl_surface_set_buffer_scale(surface.Base, surface.Scale);
  }
  wl_surface_attach(surface.Base, buffer->Buffer(), 0, 0);
  if (whole) {
    wl_surface_damage_buffer(surface.Base, 0, 0, place.BufferWidth, place.BufferHeight);
  } else {
    // Only this present's changes are damaged: the older ones replayed above were already shown
    // from other buffers.
    for (int i = 0; i < now.Count(); ++i) {
      wl_surface_damage_buffer(surface.Base, now[i].x + shiftX, now[i].y + shiftY, now[i].width,
                               now[i].height);
    }
  }
  // Destroyed so that its late answer cannot reach FrameDone() and clear the new callback.
  if (frame_) wl_callback_destroy(frame_);  // a frame not waited out
  // The request belongs to the next commit, so it has to come before it.
  frame_ = wl_surface_frame(surface.Base);
  wl_callback_add_listener(frame_, &kFrameListener, this);
  wl_surface_commit(surface.Base);
  // From the commit on the compositor may read the pixels, so FreeBuffer() must pass this buffer
  // over until its release.
  buffer->MarkBusy();
  // EAGAIN only means that the socket is full; the rest stays queued for a later flush. Other
  // errors mean the connection is gone.
  if (wl_display_flush(globals_.Display) < 0 && errno != EAGAIN) ExitOnLostWaylandConnection();
  lastPresent_ = std::chrono::steady_clock::now();
  lastRefreshMicroseconds_ = surface.RefreshMicroseconds;
  stale_ = false;
  return true;
}

// Dropping the callback also ends FramePending(), so the next present does not wait for a frame of
// the old buffers.
void SurfacePresents::Drop() {
  for (ShmBuffer& buffer : buffers_) buffer.Destroy();
  if (frame_) wl_callback_destroy(frame_);
  frame_ = nullptr;
  stale_ = true;
}

void SurfacePresents::Forget() { frame_ = nullptr; }
