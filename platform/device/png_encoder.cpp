// Replaced on Windows by windows/png_encoder.cpp.
// The PNG encoder of this system: libpng.
#include "platform/device/png_encoder.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <vector>

namespace {

// Writes PNG pictures through libpng, to a named file or to an open descriptor, asking the
// caller's fill for one row at a time so that a single row is buffered here. Both ways set up the
// header, the optional palette and the rows in the order libpng needs, and a libpng error jumps
// back to the setjmp, from where the common cleanup runs. The file way removes an unfinished
// regular file; the descriptor way reports why it ended.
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
  // Made before setjmp, so that a jump out of libpng does not pass over its destructor.
  std::vector<png_byte> row(rowBytes);
  bool ok = false;
  int written = 0;
  // setjmp gives 0 at first; after a libpng error it returns again with another value, and the
  // block is skipped with ok still false.
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 8, palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Reads 256 entries whatever the picture uses, so the caller's array must be that long.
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
      // Set after the last libpng call that can jump, so its value is certain after an error too.
      ok = true;
    }
  }
  // Reached after success, a stop and an error alike; either struct may be null when creating it
  // failed.
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  // Buffered bytes may reach the disk only here, so a full disk can first show up as a failed
  // close.
  if (std::fclose(file) != 0) ok = false;
  if (!ok && regular) std::remove(path.c_str());
  return ok;
}

// Where a picture written to a descriptor stands: what the write callback
// met, for the caller to tell in its own words.
struct DescriptorSink {
  int fd;
  int error = 0;
};

// write may take fewer bytes than asked: of 8192 it may take 5000, and the next turn sends the
// other 3192.
void WriteToDescriptor(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<DescriptorSink*>(png_get_io_ptr(png));
  while (length > 0) {
    const ssize_t n = ::write(sink->fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, so one is chosen for it.
      sink->error = n < 0 ? errno : ENOSPC;
      // Does not return: SilentError jumps to the setjmp, so a negative n never reaches the sums
      // below.
      png_error(png, "write");
    }
    data += n;
    length -= static_cast<size_t>(n);
  }
}

// Nothing is buffered on this side. It must still be given, because libpng's default flush would
// treat the io pointer, here a DescriptorSink, as a FILE.
void FlushNothing(png_structp) {}

// libpng's own words would reach stderr; the caller says what went wrong.
[[noreturn]] void SilentError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void SilentWarning(png_structp, png_const_charp) {}

// Keeps a fill that gave up apart from a real error; the caller gets the first as `stopped`, the
// second as `error`.
enum class Outcome { Written, Stopped, Failed };

}  // namespace

bool EncodePngToDescriptor(int fd, int width, int height, const PngColour* colours,
                           const std::function<bool(int, uint8_t*)>& fill, bool& stopped,
                           int& error) {
  // The colours are handed to libpng by a cast, not copied, which needs both types to have the
  // same size.
  static_assert(sizeof(PngColour) == sizeof(png_color));
  const auto* palette = reinterpret_cast<const png_color*>(colours);
  stopped = false;
  error = 0;
  DescriptorSink sink{fd};
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, SilentError, SilentWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> line(static_cast<size_t>(width) * (palette ? 1 : 3));
  // Volatile: read after a longjmp out of libpng.
  volatile Outcome outcome = Outcome::Failed;
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_set_write_fn(png, &sink, WriteToDescriptor, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (palette) png_set_PLTE(png, info, palette, 256);
    // No row filters and the quickest deflate level: a large picture would
    // otherwise take as long to write as to count.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    int y = 0;
    for (; y < height; ++y) {
      if (!fill(y, line.data())) break;
      png_write_row(png, line.data());
    }
    if (y == height) {
      png_write_end(png, info);
      outcome = Outcome::Written;
    } else {
      outcome = Outcome::Stopped;
    }
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  stopped = outcome == Outcome::Stopped;
  // The errno met while writing comes first; without one, EIO stands for an error libpng raised
  // itself and ENOMEM for a struct that could not be made.
  if (outcome == Outcome::Failed) error = sink.error ? sink.error : (png && info ? EIO : ENOMEM);
  return outcome == Outcome::Written;
}

bool EncodePngFile(const std::string& path, int width, int height, const PngColour* palette,
                   const std::function<bool(int, uint8_t*)>& fill, bool fast) {
  static_assert(sizeof(PngColour) == sizeof(png_color));
  return WritePng(path, width, height, reinterpret_cast<const png_color*>(palette), fill, fast);
}
