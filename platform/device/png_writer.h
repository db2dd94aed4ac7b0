// PNG files of what the device holds: the RGB screen, an index canvas shown
// through a palette, or any RGB or index buffer. Used for screen shots of
// scripted runs and by tests that leave a picture for a person to look at.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/device/gdi.h"

// Pixels 0x00RRGGBB, row major, width x height. False (and no file left
// behind) when the size is empty or the file cannot be written whole.
bool WritePngRgb(const std::string& path, const uint32_t* pixels, int width, int height);

// Indices row major with `count` palette entries (indices beyond show black),
// written as a palette PNG so the indices survive.
bool WritePngIndexed(const std::string& path, const uint8_t* indices, int width, int height,
                     const PALETTEENTRY* entries, int count);

// The outcome of a picture written through a temporary file.
enum class PictureWrite { Written, Stopped, Failed };

// A picture written to the open descriptor `fd`: 8-bit palette indices
// with `count` entries, or 8-bit RGB when `entries` is null. The rows come
// from row(y, out), asked for in order y = 0 ... height-1 as the file is
// written, so a caller may still be computing later rows; it may wait
// inside, and returns false to give up (Stopped). On Failed `error` is the
// errno of what went wrong (ENOSPC for a write that made no progress);
// nothing is printed.
PictureWrite WritePngToDescriptor(int fd, int width, int height, const PALETTEENTRY* entries,
                                  int count, const std::function<bool(int, uint8_t*)>& row,
                                  int& error);

// The screen as it is now.
bool WriteScreenPng(const std::string& path);

// The bitmap selected into a memory context: an index canvas through
// `palette`, a device bitmap in its own colours.
bool WriteCanvasPng(const std::string& path, HDC canvas, HPALETTE palette);
