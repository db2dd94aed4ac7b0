// The PNG encoder of this system: libpng.
#include "platform/device/png_encoder.h"

#include <png.h>
#include <sys/stat.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace {

bool WritePng(const std::string& path, int width, int height, const png_color* palette,
              const std::function<bool(int, uint8_t*)>& fill, bool fast) {
  if (width <= 0 || height <= 0) return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  // Only a regular file is removed after a failure, never a device.
  struct stat st;
  const bool regular = fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const size_t rowBytes = static_cast<size_t>(width) * (palette ? 1 : 3);
  std::vector<png_byte> row(rowBytes);
  bool ok = false;
  int written = 0;
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 8, palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (palette) png_set_PLTE(png, info, palette, 256);
    if (fast) {
      png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
      png_set_compression_level(png, 1);
    }
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      if (!fill(y, row.data())) break;
      png_write_row(png, row.data());
      ++written;
    }
    if (written == height) {
      png_write_end(png, info);
      ok = true;
    }
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  if (std::fclose(file) != 0) ok = false;
  if (!ok && regular) std::remove(path.c_str());
  return ok;
}

}  // namespace

bool EncodePngFile(const std::string& path, int width, int height, const PngColour* palette,
                   const std::function<bool(int, uint8_t*)>& fill, bool fast) {
  static_assert(sizeof(PngColour) == sizeof(png_color));
  return WritePng(path, width, height, reinterpret_cast<const png_color*>(palette), fill, fast);
}

bool MovePictureOver(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}
