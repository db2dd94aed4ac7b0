// Glyphs rasterised by GDI: a font whose cells (ascent and descent) are a
// given height, and the grey coverage of one character in it.
#pragma once

#include <cstdint>
#include <vector>

struct GlyphImage {
  int left = 0;     // from the pen position to the first column of coverage
  int top = 0;      // from the baseline up to the first row of coverage
  int width = 0;
  int height = 0;
  int advance = 0;
  std::vector<uint8_t> coverage;  // width x height, 0 ... 255
};

// A sans-serif font with cells `cellHeight` pixels tall; null when none can
// be made. `ascent` is the baseline's distance from the top of the cell.
void* OpenGlyphFont(int cellHeight, int& ascent);
// False when the font has no such character.
bool RenderGlyph(void* font, uint32_t codePoint, GlyphImage& glyph);
void CloseGlyphFont(void* font);
