// The fonts of each kind, made at first use (the dialog font once for each
// density of the dialogs' monitor), and the code page the system's strings
// are in.
#include <memory>
#include <vector>

#include "platform/device/font.h"

namespace device {
namespace {

// The bytes 0x80 ... 0x9F; every other byte is its Latin-1 code point.
constexpr uint16_t kC1[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr int kDialogCellAt96 = 13;
int dialogDpi = 96;

}  // namespace

int CellHeightOf(FontKind kind) {
  return kind == FontKind::System ? 16 : (kDialogCellAt96 * dialogDpi + 48) / 96;
}

uint32_t Cp1252ToUnicode(uint8_t character) {
  return character >= 0x80 && character < 0xA0 ? kC1[character - 0x80] : character;
}

Font& FontFor(FontKind kind) {
  // Kept to the end of the process, like the device itself.
  static Font* system = MakeFont(FontKind::System).release();
  if (kind == FontKind::System) return *system;
  // One for each density the dialogs' monitor had, as few as those.
  static std::vector<std::unique_ptr<Font>> dialogs;
  const int cellHeight = CellHeightOf(FontKind::Dialog);
  for (const std::unique_ptr<Font>& font : dialogs) {
    if (font->CellHeight() == cellHeight) return *font;
  }
  dialogs.push_back(MakeFont(FontKind::Dialog));
  return *dialogs.back();
}

}  // namespace device

void SetDialogDotsPerInch(int dpi) { device::dialogDpi = dpi > 0 ? dpi : 96; }

int DialogDotsPerInch() { return device::dialogDpi; }
