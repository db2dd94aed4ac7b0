// PNG files of the device's pixels, through the system's encoder
// (png_encoder.h). A failed write removes the partial file, so a caller that
// is told false finds nothing half written.
#include "platform/device/png_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/device/gdi_inspect.h"
#include "platform/device/png_encoder.h"
#include "platform/device/screen_fade.h"

bool WritePngRgb(const std::string& path, const uint32_t* pixels, int width, int height) {
  if (!pixels) return false;
  return EncodePngFile(path, width, height, nullptr, [&](int y, uint8_t* out) {
    // The offset is computed as size_t, since y * width can exceed an int in a large picture.
    const uint32_t* in = pixels + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      // Takes the bytes apart from the top: 0x00112233 becomes 0x11, 0x22, 0x33, and the highest
      // byte is dropped.
      out[3 * x] = static_cast<uint8_t>(in[x] >> 16);
      out[3 * x + 1] = static_cast<uint8_t>(in[x] >> 8);
      out[3 * x + 2] = static_cast<uint8_t>(in[x]);
    }
    return true;
  }, /*fast=*/false);
}

namespace {

// Entries past 256 are ignored, and slots past count keep what the caller put there: black, as
// both callers zero the array first. A count of 0 reads nothing, so entries may then be null.
void PaletteColours(const PALETTEENTRY* entries, int count, PngColour (&palette)[256]) {
  for (int i = 0; i < count && i < 256; ++i) {
    palette[i] = PngColour{entries[i].peRed, entries[i].peGreen, entries[i].peBlue};
  }
}

}  // namespace

bool WritePngIndexed(const std::string& path, const uint8_t* indices, int width, int height,
                     const PALETTEENTRY* entries, int count) {
  // No entries at all is accepted with a count of 0 and gives an all-black palette.
  if (!indices || (!entries && count > 0)) return false;
  PngColour palette[256] = {};
  PaletteColours(entries, count, palette);
  return EncodePngFile(path, width, height, palette, [&](int y, uint8_t* out) {
    const uint8_t* in = indices + static_cast<size_t>(y) * width;
    std::copy(in, in + width, out);
    return true;
  }, /*fast=*/false);
}

PictureWrite WritePngToDescriptor(int fd, int width, int height, const PALETTEENTRY* entries,
                                  int count, const std::function<bool(int, uint8_t*)>& row,
                                  int& error) {
  error = 0;
  // Checked here because EncodePngToDescriptor sizes its row buffer from width without looking at
  // it.
  if (width <= 0 || height <= 0) {
    error = EINVAL;
    return PictureWrite::Failed;
  }
  PngColour palette[256] = {};
  if (entries) PaletteColours(entries, count, palette);
  bool stopped = false;
  // A null palette is what selects RGB, so the local array is passed only when the caller gave
  // entries.
  if (EncodePngToDescriptor(fd, width, height, entries ? palette : nullptr, row, stopped, error)) {
    return PictureWrite::Written;
  }
  // When row gave up, error stays 0; only Failed carries an errno.
  return stopped ? PictureWrite::Stopped : PictureWrite::Failed;
}

// Takes the shown pixels, not the device's own, so a shot during a fade holds the blend. An empty
// screen gives false, as its size is refused.
bool WriteScreenPng(const std::string& path) {
  return WritePngRgb(path, ShownScreenPixels(), ScreenPixelWidth(), ScreenPixelHeight());
}

bool WriteCanvasPng(const std::string& path, HDC canvas, HPALETTE palette) {
  const PixelView view = InspectContext(canvas);
  // A device bitmap carries its own colours, so this comes before the palette is read and works
  // without a valid one.
  if (view.rgb) return WritePngRgb(path, view.rgb, view.width, view.height);
  PALETTEENTRY entries[256];
  const UINT count = GetPaletteEntries(palette, 0, 256, entries);
  // count may be below 256; indices at or above it come out black.
  if (!view.indices || count == 0) return false;
  return WritePngIndexed(path, view.indices, view.width, view.height, entries, count);
}
