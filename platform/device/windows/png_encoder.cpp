// The PNG encoder of Windows: the Imaging Component.
#include "platform/device/png_encoder.h"

#include "platform/win32/native/files.h"
#include "platform/win32/native/png.h"

bool EncodePngFile(const std::string& path, int width, int height, const PngColour* palette,
                   const std::function<bool(int, uint8_t*)>& fill, bool) {
  static_assert(sizeof(PngColour) == 3);
  return WriteWicPng(path, width, height, reinterpret_cast<const uint8_t*>(palette), fill);
}

bool MovePictureOver(const std::string& from, const std::string& to) {
  return MoveReplacing(from, to);
}
