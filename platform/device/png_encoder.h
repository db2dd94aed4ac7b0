// The system's PNG encoder: libpng here, the Imaging Component on Windows
// (windows/png_encoder.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct PngColour {
  uint8_t red, green, blue;
};

// Writes rows produced by fill(y, row) as 8-bit RGB, three bytes a pixel in
// that order (palette == nullptr), or as an 8-bit palette image with 256
// entries; a fill that returns false ends the write unfinished (false, the
// file removed). `fast`: no row filters and the quickest deflate level, for
// pictures large enough that the writing would otherwise take as long as
// computing them.
bool EncodePngFile(const std::string& path, int width, int height, const PngColour* palette,
                   const std::function<bool(int, uint8_t*)>& fill, bool fast);
// The same to the open descriptor `fd` (left open), always the fast way;
// nothing is printed. False when it did not finish: `stopped` when fill
// gave up, else `error` is the errno of what went wrong (ENOSPC for a
// write that made no progress).
bool EncodePngToDescriptor(int fd, int width, int height, const PngColour* palette,
                           const std::function<bool(int, uint8_t*)>& fill, bool& stopped,
                           int& error);
