// A wl_buffer in shared memory, 32-bit XRGB (the device's 0x00RRGGBB
// words, so a copy is a plain memcpy), with the compositor's release
// tracked: a buffer it still reads is never drawn into.
#pragma once

#include <cstddef>
#include <cstdint>

struct wl_buffer;
struct wl_shm;

class ShmBuffer {
 public:
  ShmBuffer() = default;
  ShmBuffer(const ShmBuffer&) = delete;
  ShmBuffer& operator=(const ShmBuffer&) = delete;
  ~ShmBuffer() { Destroy(); }

  // False when the memory cannot be had; the pixels start black.
  bool Create(wl_shm* shm, int width, int height);
  void Destroy();

  wl_buffer* Buffer() const { return buffer_; }
  uint32_t* Pixels() const { return pixels_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Busy() const { return busy_; }
  // Attached and committed: the compositor holds it until it releases it.
  void MarkBusy() { busy_ = true; }
  // The present that last drew into it (0: none; it holds nothing of the
  // screen yet).
  uint64_t DrawnAt = 0;

 private:
  static void Released(void* data, wl_buffer* buffer);

  wl_buffer* buffer_ = nullptr;
  uint32_t* pixels_ = nullptr;
  size_t size_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool busy_ = false;
};
