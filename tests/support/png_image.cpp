// libpng's simplified interface: 8-bit RGB whatever the file holds.
#include "tests/support/png_image.h"

#include <png.h>

#include <cstring>

bool ReadPng(const std::string& path, RgbImage& image) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  // Nothing needs freeing when this fails, because libpng has already released its own state.
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) return false;
  // This must follow the begin call, which fills in the file's own format, and precede
  // PNG_IMAGE_SIZE, which depends on it: 2 x 2 pixels in RGB take 12 bytes.
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.bytes.assign(PNG_IMAGE_SIZE(png), 0);
  // A row stride of 0 means tightly packed rows. On failure the image keeps its new size, so
  // callers must not use it after false.
  if (png_image_finish_read(&png, nullptr, image.bytes.data(), 0, nullptr) == 0) {
    png_image_free(&png);
    return false;
  }
  return true;
}

bool WritePng(const std::string& path, const RgbImage& image) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&png, path.c_str(), 0, image.bytes.data(), 0, nullptr) != 0;
}
