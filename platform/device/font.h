// The device's fonts: a real outline font found through fontconfig and
// rendered with FreeType, one glyph cache per font kind, addressed by the
// code page 1252 byte the system's strings are made of.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/device/gdi.h"

namespace device {

struct Glyph {
  int left = 0;     // from the pen position to the first column of coverage
  int top = 0;      // from the baseline up to the first row of coverage
  int width = 0;
  int height = 0;
  int advance = 0;  // the cell width
  std::vector<uint8_t> coverage;  // width x height, 0 ... 255
};

// Without a face (no usable font file anywhere) every glyph is an empty
// cell, so text still takes its place.
class Font {
 public:
  Font(void* face, int cellHeight);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  int CellHeight() const { return cellHeight_; }
  int Ascent() const { return ascent_; }  // from the top of the cell to the baseline
  const Glyph& GlyphOf(uint8_t character) {
    if (!loaded_[character]) {
      Render(character, glyphs_[character]);
      loaded_[character] = true;
    }
    return glyphs_[character];
  }

 private:
  void Render(uint8_t character, Glyph& glyph);

  void* face_;  // an FT_Face; FreeType's headers stay out of the device
  int cellHeight_;
  int ascent_;
  Glyph glyphs_[256];
  bool loaded_[256] = {};
};

// The font of a kind, made at first use.
Font& FontFor(FontKind kind);
// Cell heights of the desktop's system font and of its dialog font.
int CellHeightOf(FontKind kind);
// A new font of a kind, from the system's font library (font.cpp).
std::unique_ptr<Font> MakeFont(FontKind kind);

// Code page 1252 to Unicode; the five unassigned bytes map to the C1
// controls of the same number, as the desktop's converter does.
uint32_t Cp1252ToUnicode(uint8_t character);

}  // namespace device
