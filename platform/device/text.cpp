// Text: opaque cells in the background colour, glyphs in the text colour.
// On the RGB screen the glyph edges are blended; an index canvas can hold
// only palette entries, so there a glyph pixel is drawn where it is at least
// half covered.
#include <algorithm>

#include "platform/device/device_state.h"
#include "platform/device/font.h"

using namespace device;

namespace {

int64_t TextWidth(Font& font, const char* text, int length) {
  int64_t width = 0;
  for (int i = 0; i < length; ++i) width += font.GlyphOf(static_cast<uint8_t>(text[i])).advance;
  return width;
}

uint32_t Blend(uint32_t under, uint32_t over, unsigned coverage) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned a = (under >> shift) & 0xFF;
    const unsigned b = (over >> shift) & 0xFF;
    out |= ((a * (255 - coverage) + b * coverage + 127) / 255) << shift;
  }
  return out;
}

// Draws one glyph with its pen position at (penX, baseline), clipped to the
// text's cell box [boxLeft, boxRight) x [boxTop, boxBottom) and the surface.
void DrawGlyph(Surface& s, const Glyph& g, int64_t penX, int64_t baseline, uint32_t colour,
               int64_t boxLeft, int64_t boxTop, int64_t boxRight, int64_t boxBottom) {
  const int64_t left = std::max<int64_t>({boxLeft, 0, penX + g.left});
  const int64_t right = std::min<int64_t>({boxRight, s.width, penX + g.left + g.width});
  const int64_t top = std::max<int64_t>({boxTop, 0, baseline - g.top});
  const int64_t bottom = std::min<int64_t>({boxBottom, s.height, baseline - g.top + g.height});
  for (int64_t y = top; y < bottom; ++y) {
    const uint8_t* cover =
        g.coverage.data() + static_cast<size_t>(y - (baseline - g.top)) * g.width;
    const size_t row = static_cast<size_t>(y) * s.width;
    for (int64_t x = left; x < right; ++x) {
      const unsigned c = cover[x - (penX + g.left)];
      if (c == 0) continue;
      if (s.format == PixelFormat::Index8) {
        if (c >= 128) s.index[row + x] = static_cast<uint8_t>(colour);
      } else {
        s.rgb[row + x] = c == 255 ? colour : Blend(s.rgb[row + x], colour, c);
      }
    }
  }
}

// Sets one of a context's two text colours and gives back the old one.
COLORREF ReplaceColour(HDC dc, COLORREF Context::*which, COLORREF colour) {
  Context* context = TheDevice().contexts.Get(dc);
  if (!context) return CLR_INVALID;
  const COLORREF previous = context->*which;
  context->*which = colour;
  return previous;
}

}  // namespace

COLORREF SetBkColor(HDC dc, COLORREF colour) {
  return ReplaceColour(dc, &Context::bkColour, colour);
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
  return ReplaceColour(dc, &Context::textColour, colour);
}

FontKind SelectFont(HDC dc, FontKind font) {
  Context* context = TheDevice().contexts.Get(dc);
  if (!context) return FontKind::System;
  const FontKind previous = context->font;
  context->font = font;
  return previous;
}

BOOL GetTextExtentPoint(HDC dc, const char* text, int length, SIZE* size) {
  Context* context = TheDevice().contexts.Get(dc);
  if (!context || !size || length < 0 || (!text && length > 0)) return FALSE;
  Font& font = FontFor(context->font);
  const int64_t width = TextWidth(font, text, length);
  size->cx = static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX));
  size->cy = font.CellHeight();
  return TRUE;
}

BOOL TextOut(HDC dc, int x, int y, const char* text, int length) {
  Target target;
  if (!ResolveTarget(dc, target) || length < 0 || (!text && length > 0)) return FALSE;
  Font& font = FontFor(target.context->font);
  Surface& s = *target.surface;
  const uint32_t bk = ResolveColour(*target.palette, s.format, target.context->bkColour);
  const uint32_t fg = ResolveColour(*target.palette, s.format, target.context->textColour);
  const int64_t right = x + TextWidth(font, text, length);
  const int64_t bottom = int64_t{y} + font.CellHeight();
  FillRect(s, x, y, right, bottom, bk);
  int64_t pen = x;
  const int64_t baseline = int64_t{y} + font.Ascent();
  for (int i = 0; i < length && pen < s.width; ++i) {
    const Glyph& g = font.GlyphOf(static_cast<uint8_t>(text[i]));
    DrawGlyph(s, g, pen, baseline, fg, x, y, right, bottom);
    pen += g.advance;
  }
  NoteDrawn(target, x, y, right, bottom);
  return TRUE;
}
