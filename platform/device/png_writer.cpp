// PNG files through libpng. A failed write removes the partial file, so a
// caller that is told false finds nothing half written.
#include "platform/device/png_writer.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/device/gdi_inspect.h"
#include "platform/device/screen_fade.h"

namespace {

// Writes rows produced by fill(y, row) as 8-bit RGB (palette == nullptr) or
// as an 8-bit palette image with 256 entries; a fill that returns false
// ends the write unfinished (false, the file removed). `fast`: no row
// filters and the quickest deflate level, for pictures large enough that
// the writing would otherwise take as long as computing them.
template <class Fill>
bool WritePng(const std::string& path, int width, int height, const png_color* palette,
              Fill fill, bool fast = false) {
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

bool WritePngRgb(const std::string& path, const uint32_t* pixels, int width, int height) {
  if (!pixels) return false;
  return WritePng(path, width, height, nullptr, [&](int y, png_byte* out) {
    const uint32_t* in = pixels + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      out[3 * x] = static_cast<png_byte>(in[x] >> 16);
      out[3 * x + 1] = static_cast<png_byte>(in[x] >> 8);
      out[3 * x + 2] = static_cast<png_byte>(in[x]);
    }
    return true;
  });
}

namespace {

void PaletteColours(const PALETTEENTRY* entries, int count, png_color (&palette)[256]) {
  for (int i = 0; i < count && i < 256; ++i) {
    palette[i] = png_color{entries[i].peRed, entries[i].peGreen, entries[i].peBlue};
  }
}

}  // namespace

bool WritePngIndexed(const std::string& path, const uint8_t* indices, int width, int height,
                     const PALETTEENTRY* entries, int count) {
  if (!indices || (!entries && count > 0)) return false;
  png_color palette[256] = {};
  PaletteColours(entries, count, palette);
  return WritePng(path, width, height, palette, [&](int y, png_byte* out) {
    const uint8_t* in = indices + static_cast<size_t>(y) * width;
    std::copy(in, in + width, out);
    return true;
  });
}

namespace {

// Where a picture written to a descriptor stands: what the write callback
// met, for the caller to tell in its own words.
struct DescriptorSink {
  int fd;
  int error = 0;
};

void WriteToDescriptor(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<DescriptorSink*>(png_get_io_ptr(png));
  while (length > 0) {
    const ssize_t n = ::write(sink->fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      sink->error = n < 0 ? errno : ENOSPC;
      png_error(png, "write");
    }
    data += n;
    length -= static_cast<size_t>(n);
  }
}

void FlushNothing(png_structp) {}

// libpng's own words would reach stderr; the caller says what went wrong.
[[noreturn]] void SilentError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void SilentWarning(png_structp, png_const_charp) {}

}  // namespace

PictureWrite WritePngToDescriptor(int fd, int width, int height, const PALETTEENTRY* entries,
                                  int count, const std::function<bool(int, uint8_t*)>& row,
                                  int& error) {
  error = 0;
  if (width <= 0 || height <= 0) {
    error = EINVAL;
    return PictureWrite::Failed;
  }
  png_color palette[256] = {};
  if (entries) PaletteColours(entries, count, palette);
  DescriptorSink sink{fd};
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, SilentError, SilentWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> line(static_cast<size_t>(width) * (entries ? 1 : 3));
  // Volatile: read after a longjmp out of libpng.
  volatile PictureWrite outcome = PictureWrite::Failed;
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_set_write_fn(png, &sink, WriteToDescriptor, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 entries ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (entries) png_set_PLTE(png, info, palette, 256);
    // No row filters and the quickest deflate level: a large picture would
    // otherwise take as long to write as to count.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    int y = 0;
    for (; y < height; ++y) {
      if (!row(y, line.data())) break;
      png_write_row(png, line.data());
    }
    if (y == height) {
      png_write_end(png, info);
      outcome = PictureWrite::Written;
    } else {
      outcome = PictureWrite::Stopped;
    }
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  if (outcome == PictureWrite::Failed) error = sink.error ? sink.error : (png && info ? EIO : ENOMEM);
  return outcome;
}

bool WriteScreenPng(const std::string& path) {
  return WritePngRgb(path, ShownScreenPixels(), ScreenPixelWidth(), ScreenPixelHeight());
}

bool WriteCanvasPng(const std::string& path, HDC canvas, HPALETTE palette) {
  const PixelView view = InspectContext(canvas);
  if (view.rgb) return WritePngRgb(path, view.rgb, view.width, view.height);
  PALETTEENTRY entries[256];
  const UINT count = GetPaletteEntries(palette, 0, 256, entries);
  if (!view.indices || count == 0) return false;
  return WritePngIndexed(path, view.indices, view.width, view.height, entries, count);
}
