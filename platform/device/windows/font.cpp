// The device's fonts on Windows: GDI rasterises the glyphs of a sans-serif
// font whose cells are as tall as the desktop's fonts.
#include "platform/device/font.h"

#include "platform/native/win32/glyphs.h"

namespace device {

std::unique_ptr<Font> MakeFont(FontKind kind) {
  return std::make_unique<Font>(nullptr, CellHeightOf(kind));
}

Font::Font(void*, int cellHeight) : face_(nullptr), cellHeight_(cellHeight), ascent_(cellHeight * 3 / 4) {
  face_ = OpenGlyphFont(cellHeight, ascent_);
}

Font::~Font() { CloseGlyphFont(face_); }

void Font::Render(uint8_t character, Glyph& glyph) {
  glyph.advance = cellHeight_ / 2;
  GlyphImage image;
  if (!face_ || !RenderGlyph(face_, Cp1252ToUnicode(character), image)) return;
  glyph.left = image.left;
  glyph.top = image.top;
  glyph.width = image.width;
  glyph.height = image.height;
  glyph.advance = image.advance;
  glyph.coverage = std::move(image.coverage);
}

}  // namespace device
