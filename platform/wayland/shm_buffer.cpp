/*
 * Holds one picture in an anonymous memory file that this process and the compositor both map.
 * Create makes the file and wraps it in a wl_buffer; the caller draws through Pixels and calls
 * MarkBusy once it has committed. The compositor's release event then clears the mark, during
 * event dispatch. Destroy goes back to the empty state, so Create may be called again for another
 * size.
 */
#include "platform/wayland/shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

bool ShmBuffer::Create(wl_shm* shm, int width, int height) {
  Destroy();
  // Rows have no padding: 1920 by 1080 gives a stride of 7680 and 8294400 bytes.
  const size_t stride = static_cast<size_t>(width) * 4;
  const size_t size = stride * static_cast<size_t>(height);
  const int fd = memfd_create("quillfathom-buffer", MFD_CLOEXEC);
  if (fd < 0) return false;
  if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
    close(fd);
    return false;
  }
  void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) {
    close(fd);
    return false;
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(size));
  buffer_ = wl_shm_pool_create_buffer(pool, 0, width, height, static_cast<int32_t>(stride),
                                      WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the memory; pool and descriptor are no longer needed.
  wl_shm_pool_destroy(pool);
  close(fd);
  static const wl_buffer_listener listener{&ShmBuffer::Released};
  wl_buffer_add_listener(buffer_, &listener, this);
  pixels_ = static_cast<uint32_t*>(memory);
  size_ = size;
  width_ = width;
  height_ = height;
  busy_ = false;
  DrawnAt = 0;
  return true;
}

void ShmBuffer::Destroy() {
  if (buffer_) wl_buffer_destroy(buffer_);
  if (pixels_) munmap(pixels_, size_);
  buffer_ = nullptr;
  pixels_ = nullptr;
  size_ = 0;
  width_ = height_ = 0;
  busy_ = false;
  DrawnAt = 0;
}

void ShmBuffer::Released(void* data, wl_buffer*) { static_cast<ShmBuffer*>(data)->busy_ = false; }
