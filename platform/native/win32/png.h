// PNG files through the Windows Imaging Component.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Rows from fill(y, row): three bytes a pixel, red, green, blue, when
// `paletteRgb` is null, else one index a pixel into the 256 colours of
// `paletteRgb` (red, green, blue each). A fill that returns false ends the
// write unfinished. False (the file removed) on any failure.
bool WriteWicPng(const std::string& path, int width, int height, const uint8_t* paletteRgb,
                 const std::function<bool(int, uint8_t*)>& fill);
// The same to the open descriptor `fd` (left open): false with `stopped`
// when fill gave up, else with `error` the errno of what went wrong.
bool WriteWicPngToDescriptor(int fd, int width, int height, const uint8_t* paletteRgb,
                             const std::function<bool(int, uint8_t*)>& fill, bool& stopped,
                             int& error);
