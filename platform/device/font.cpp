// Replaced on Windows by windows/font.cpp.
// Finding and rasterising the fonts. DejaVu Sans is asked for by name;
// fontconfig's substitution gives another sans font where it is missing.
// Glyphs are rendered with FreeType's default hinting at a pixel size that
// makes the cells as tall as the desktop's fonts, and cached.
#include "platform/device/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>

namespace device {
namespace {

std::string FindFontFile(int& faceIndex) {
  std::string path;
  if (!FcInit()) return path;
  for (const char* name : {"DejaVu Sans", "sans-serif"}) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    if (!pattern) continue;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) continue;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
      path = reinterpret_cast<const char*>(file);
      if (FcPatternGetInteger(match, FC_INDEX, 0, &faceIndex) != FcResultMatch) faceIndex = 0;
    }
    FcPatternDestroy(match);
    if (!path.empty()) break;
  }
  // Only the path is kept; fontconfig is not asked again in this run.
  FcFini();
  return path;
}

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    if (FT_Init_FreeType(&made) != 0) made = nullptr;
    return made;
  }();
  return library;
}

}  // namespace

std::unique_ptr<Font> MakeFont(FontKind kind) {
  const int cellHeight = CellHeightOf(kind);
  static int faceIndex = 0;
  static const std::string path = FindFontFile(faceIndex);
  FT_Face face = nullptr;
  if (!path.empty() && Library() &&
      FT_New_Face(Library(), path.c_str(), faceIndex, &face) == 0) {
    if (FT_IS_SCALABLE(face)) return std::make_unique<Font>(face, cellHeight);
    FT_Done_Face(face);
  }
  return std::make_unique<Font>(nullptr, cellHeight);
}

Font::Font(void* face, int cellHeight)
    : face_(face), cellHeight_(cellHeight), ascent_(cellHeight * 3 / 4) {
  if (!face_) return;
  const FT_Face f = static_cast<FT_Face>(face_);
  // The largest pixel size whose ascent and descent fit the cell.
  for (int ppem = cellHeight; ppem >= 4; --ppem) {
    if (FT_Set_Pixel_Sizes(f, 0, ppem) != 0) continue;
    const FT_Size_Metrics& m = f->size->metrics;
    ascent_ = static_cast<int>((m.ascender + 63) >> 6);
    const int descent = static_cast<int>((-m.descender + 63) >> 6);
    if (ascent_ + descent <= cellHeight) break;
  }
}

Font::~Font() {
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

void Font::Render(uint8_t character, Glyph& glyph) {
  glyph.advance = cellHeight_ / 2;
  if (!face_) return;
  const FT_Face f = static_cast<FT_Face>(face_);
  if (FT_Load_Char(f, Cp1252ToUnicode(character), FT_LOAD_RENDER) != 0) return;
  const FT_GlyphSlot slot = f->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || !bitmap.buffer) return;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.height = static_cast<int>(bitmap.rows);
  glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
  for (int y = 0; y < glyph.height; ++y) {
    const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    for (int x = 0; x < glyph.width; ++x) {
      glyph.coverage[static_cast<size_t>(y) * glyph.width + x] = row[x];
    }
  }
}

}  // namespace device
