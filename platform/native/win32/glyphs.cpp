/*
 * Rasterises single characters with GDI into grey coverage maps. Opening makes a font and a memory
 * device context, selects one into the other and hands both back behind an opaque pointer;
 * rendering asks that context for a glyph bitmap and rescales its levels to bytes. The pointer
 * goes to the close call once, after the last render, since that frees the GDI objects and the
 * struct.
 */
#include "platform/native/win32/glyphs.h"

#include <windows.h>

namespace {

struct GlyphFont {
  HDC context;
  HFONT font;
  HGDIOBJ previous;
};

}  // namespace

void* OpenGlyphFont(int cellHeight, int& ascent) {
  // A positive height asks for the cell height, ascent plus descent.
  const HFONT font = CreateFontW(cellHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                 DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS,
                                 ANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS, L"Tahoma");
  if (!font) return nullptr;
  const HDC context = CreateCompatibleDC(nullptr);
  if (!context) {
    DeleteObject(font);
    return nullptr;
  }
  const HGDIOBJ previous = SelectObject(context, font);
  TEXTMETRICW metrics;
  // Without metrics the baseline is put at three quarters of the cell: 12 for a height of 16.
  ascent = GetTextMetricsW(context, &metrics) ? metrics.tmAscent : cellHeight * 3 / 4;
  return new GlyphFont{context, font, previous};
}

bool RenderGlyph(void* handle, uint32_t codePoint, GlyphImage& glyph) {
  auto* font = static_cast<GlyphFont*>(handle);
  if (!font || codePoint > 0xFFFF) return false;
  const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  GLYPHMETRICS metrics;
  const UINT character = codePoint;
  // With no buffer the call only tells the size; the second one fills the bits.
  const DWORD size = GetGlyphOutlineW(font->context, character, GGO_GRAY8_BITMAP, &metrics, 0,
                                      nullptr, &identity);
  if (size == GDI_ERROR) return false;
  glyph.advance = metrics.gmCellIncX;
  glyph.left = metrics.gmptGlyphOrigin.x;
  glyph.top = metrics.gmptGlyphOrigin.y;
  if (size == 0) return true;  // a blank
  std::vector<BYTE> bits(size);
  if (GetGlyphOutlineW(font->context, character, GGO_GRAY8_BITMAP, &metrics, size, bits.data(),
                       &identity) == GDI_ERROR) {
    return false;
  }
  glyph.width = static_cast<int>(metrics.gmBlackBoxX);
  glyph.height = static_cast<int>(metrics.gmBlackBoxY);
  // Rows are padded to four bytes; the levels go from 0 to 64.
  const size_t pitch = (static_cast<size_t>(glyph.width) + 3) & ~size_t{3};
  glyph.coverage.assign(static_cast<size_t>(glyph.width) * glyph.height, 0);
  for (int y = 0; y < glyph.height; ++y) {
    for (int x = 0; x < glyph.width; ++x) {
      // 63 becomes 252; 64 would become 256, which wraps to 0 in a byte, hence the cap at 255.
      const unsigned level = bits[y * pitch + x];
      glyph.coverage[static_cast<size_t>(y) * glyph.width + x] =
          static_cast<uint8_t>(level >= 64 ? 255 : level * 4);
    }
  }
  return true;
}

void CloseGlyphFont(void* handle) {
  auto* font = static_cast<GlyphFont*>(handle);
  if (!font) return;
  // GDI does not delete a font that is still selected into a context, so the old one goes back
  // first.
  SelectObject(font->context, font->previous);
  DeleteObject(font->font);
  DeleteDC(font->context);
  delete font;
}
