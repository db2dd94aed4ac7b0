// PNG files of the device's pixels, through the system's encoder
// (png_encoder.h). A failed write removes the partial file, so a caller that
// is told false finds nothing half written.
#include "platform/device/png_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/device/gdi_inspect.h"
#include "platform/device/png_encoder.h"

bool WritePngRgb(const std::string& path, const uint32_t* pixels, int width, int height) {
  if (!pixels) return false;
  return EncodePngFile(path, width, height, nullptr, [&](int y, uint8_t* out) {
    const uint32_t* in = pixels + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      out[3 * x] = static_cast<uint8_t>(in[x] >> 16);
      out[3 * x + 1] = static_cast<uint8_t>(in[x] >> 8);
      out[3 * x + 2] = static_cast<uint8_t>(in[x]);
    }
    return true;
  }, /*fast=*/false);
}

namespace {

void PaletteColours(const PALETTEENTRY* entries, int count, PngColour (&palette)[256]) {
  for (int i = 0; i < count && i < 256; ++i) {
    palette[i] = PngColour{entries[i].peRed, entries[i].peGreen, entries[i].peBlue};
  }
}

}  // namespace

bool WritePngIndexed(const std::string& path, const uint8_t* indices, int width, int height,
                     const PALETTEENTRY* entries, int count) {
  if (!indices || (!entries && count > 0)) return false;
  PngColour palette[256] = {};
  PaletteColours(entries, count, palette);
  return EncodePngFile(path, width, height, palette, [&](int y, uint8_t* out) {
    const uint8_t* in = indices + static_cast<size_t>(y) * width;
    std::copy(in, in + width, out);
    return true;
  }, /*fast=*/false);
}

PictureWrite WritePngIndexedReplacing(const std::string& path, int width, int height,
                                      const PALETTEENTRY* entries, int count,
                                      const std::function<bool(int, uint8_t*)>& row,
                                      bool (*stop)(), std::string& error) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temporary = folder + "." + name + ".XXXXXX";
  const int descriptor = mkstemp(temporary.data());
  if (descriptor < 0) {
    error = "cannot create a file in the folder of " + path + ": " + std::strerror(errno);
    return PictureWrite::Failed;
  }
  close(descriptor);
  PngColour palette[256] = {};
  PaletteColours(entries, count, palette);
  bool stopped = false;
  const bool written = EncodePngFile(temporary, width, height, palette, [&](int y, uint8_t* out) {
    stopped = !row(y, out);
    return !stopped;
  }, /*fast=*/true);
  if (!written || stopped || (stop && stop())) {
    std::remove(temporary.c_str());
    if (stopped || (stop && stop())) return PictureWrite::Stopped;
    error = "cannot write " + temporary + ": " + std::strerror(errno);
    return PictureWrite::Failed;
  }
  // mkstemp makes the file private; the picture gets the permissions any new
  // file of this process would.
  const mode_t mask = umask(0);
  umask(mask);
  chmod(temporary.c_str(), 0666 & ~mask);
  if (!MovePictureOver(temporary, path)) {
    error = "cannot rename the picture to " + path + ": " + std::strerror(errno);
    std::remove(temporary.c_str());
    return PictureWrite::Failed;
  }
  return PictureWrite::Written;
}

bool WriteScreenPng(const std::string& path) {
  return WritePngRgb(path, ScreenPixels(), ScreenPixelWidth(), ScreenPixelHeight());
}

bool WriteCanvasPng(const std::string& path, HDC canvas, HPALETTE palette) {
  const PixelView view = InspectContext(canvas);
  if (view.rgb) return WritePngRgb(path, view.rgb, view.width, view.height);
  PALETTEENTRY entries[256];
  const UINT count = GetPaletteEntries(palette, 0, 256, entries);
  if (!view.indices || count == 0) return false;
  return WritePngIndexed(path, view.indices, view.width, view.height, entries, count);
}
