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

// An 8-bit palette picture into a new temporary file in the folder of
// `path`, renamed over `path` only once it is complete and `stop()` is still
// false; otherwise, and after any failure, the temporary file is removed, so
// `path` is never seen half written. The rows come from row(y, out), asked
// for in order y = 0 ... height-1 as the file is written, so a caller may
// still be computing later rows; it may wait inside, and returns false to
// give up (Stopped). `error` says why on Failed.
PictureWrite WritePngIndexedReplacing(const std::string& path, int width, int height,
                                      const PALETTEENTRY* entries, int count,
                                      const std::function<bool(int, uint8_t*)>& row,
                                      bool (*stop)(), std::string& error);

// The same for an 8-bit RGB picture: row(y, out) gives 3 * width bytes,
// red, green, blue.
PictureWrite WritePngRgbReplacing(const std::string& path, int width, int height,
                                  const std::function<bool(int, uint8_t*)>& row, bool (*stop)(),
                                  std::string& error);

// The screen as it is shown now (during a fade, the blend).
bool WriteScreenPng(const std::string& path);

// The bitmap selected into a memory context: an index canvas through
// `palette`, a device bitmap in its own colours.
bool WriteCanvasPng(const std::string& path, HDC canvas, HPALETTE palette);
