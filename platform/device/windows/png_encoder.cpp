// The PNG encoder of Windows: the Imaging Component.
#include "platform/device/png_encoder.h"

#include "platform/native/win32/png.h"

// The palette is handed on as plain bytes, three to an entry, so a padded PngColour would put
// every entry after the first in the wrong place.
static_assert(sizeof(PngColour) == 3);

// The unnamed last argument has no effect here.
bool EncodePngFile(const std::string& path, int width, int height, const PngColour* palette,
                   const std::function<bool(int, uint8_t*)>& fill, bool) {
  return WriteWicPng(path, width, height, reinterpret_cast<const uint8_t*>(palette), fill);
}

bool EncodePngToDescriptor(int fd, int width, int height, const PngColour* palette,
                           const std::function<bool(int, uint8_t*)>& fill, bool& stopped,
                           int& error) {
  return WriteWicPngToDescriptor(fd, width, height, reinterpret_cast<const uint8_t*>(palette),
                                 fill, stopped, error);
}
