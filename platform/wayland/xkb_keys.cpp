/*
 * Turns an xkb key symbol and the evdev code of the same key into one Windows-style virtual-key
 * code. The symbol is tried first, so Latin letters follow the user's layout; the physical
 * position is consulted only when the symbol has no entry. Both lookups use 0 for "no match", and
 * the public function turns a double miss into kUnmappedVirtualKey. No state is kept between
 * calls.
 */
#include "platform/wayland/xkb_keys.h"

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include "platform/framework/messages.h"

namespace {

// Contiguous symbol ranges are mapped by offset and the rest by the switch. Returns 0 for a symbol
// it does not list, which sends the caller on to the position lookup.
WPARAM FromSymbol(uint32_t sym) {
  // Virtual keys for letters are the uppercase ASCII codes, so both cases fold into one: 'c' is
  // 'A' + 2, which is 'C'.
  if (sym >= XKB_KEY_a && sym <= XKB_KEY_z) return static_cast<WPARAM>('A' + (sym - XKB_KEY_a));
  if (sym >= XKB_KEY_A && sym <= XKB_KEY_Z) return static_cast<WPARAM>(sym);
  if (sym >= XKB_KEY_0 && sym <= XKB_KEY_9) return static_cast<WPARAM>(sym);
  if (sym >= XKB_KEY_F1 && sym <= XKB_KEY_F12) {
    return static_cast<WPARAM>(VK_F1 + (sym - XKB_KEY_F1));
  }
  if (sym >= XKB_KEY_F13 && sym <= XKB_KEY_F24) {
    return static_cast<WPARAM>(VK_F13 + (sym - XKB_KEY_F13));
  }
  // Keypad digits keep codes of their own, apart from the top-row digits above.
  if (sym >= XKB_KEY_KP_0 && sym <= XKB_KEY_KP_9) {
    return static_cast<WPARAM>(VK_NUMPAD0 + (sym - XKB_KEY_KP_0));
  }
  switch (sym) {
    case XKB_KEY_Escape: return VK_ESCAPE;
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter: return VK_RETURN;
    case XKB_KEY_space: return VK_SPACE;
    case XKB_KEY_Tab:
    // Shift+Tab usually arrives as this symbol rather than as Tab.
    case XKB_KEY_ISO_Left_Tab: return VK_TAB;
    case XKB_KEY_BackSpace: return VK_BACK;
    case XKB_KEY_Shift_L:
    case XKB_KEY_Shift_R: return VK_SHIFT;
    case XKB_KEY_Control_L:
    case XKB_KEY_Control_R: return VK_CONTROL;
    case XKB_KEY_Alt_L:
    case XKB_KEY_Alt_R:
    // AltGr commonly produces this symbol; it is reported as plain Alt.
    case XKB_KEY_ISO_Level3_Shift:
    case XKB_KEY_Mode_switch: return VK_MENU;
    case XKB_KEY_Super_L: return VK_LWIN;
    case XKB_KEY_Super_R: return VK_RWIN;
    case XKB_KEY_Menu: return VK_APPS;
    case XKB_KEY_Left:
    // The keypad yields these navigation symbols when Num Lock is off; they share codes with the
    // dedicated keys.
    case XKB_KEY_KP_Left: return VK_LEFT;
    case XKB_KEY_Right:
    case XKB_KEY_KP_Right: return VK_RIGHT;
    case XKB_KEY_Up:
    case XKB_KEY_KP_Up: return VK_UP;
    case XKB_KEY_Down:
    case XKB_KEY_KP_Down: return VK_DOWN;
    case XKB_KEY_Prior:
    case XKB_KEY_KP_Prior: return VK_PRIOR;
    case XKB_KEY_Next:
    case XKB_KEY_KP_Next: return VK_NEXT;
    case XKB_KEY_Home:
    case XKB_KEY_KP_Home: return VK_HOME;
    case XKB_KEY_End:
    case XKB_KEY_KP_End: return VK_END;
    case XKB_KEY_Insert:
    case XKB_KEY_KP_Insert: return VK_INSERT;
    case XKB_KEY_Delete:
    case XKB_KEY_KP_Delete: return VK_DELETE;
    case XKB_KEY_Print: return VK_SNAPSHOT;
    case XKB_KEY_Pause: return VK_PAUSE;
    case XKB_KEY_Caps_Lock: return VK_CAPITAL;
    case XKB_KEY_Num_Lock: return VK_NUMLOCK;
    case XKB_KEY_Scroll_Lock: return VK_SCROLL;
    case XKB_KEY_KP_Multiply: return VK_MULTIPLY;
    case XKB_KEY_KP_Add: return VK_ADD;
    case XKB_KEY_KP_Subtract: return VK_SUBTRACT;
    case XKB_KEY_KP_Decimal:
    case XKB_KEY_KP_Separator: return VK_DECIMAL;
    case XKB_KEY_KP_Divide: return VK_DIVIDE;
    case XKB_KEY_semicolon: return VK_OEM_1;
    case XKB_KEY_equal:
    case XKB_KEY_plus: return VK_OEM_PLUS;
    case XKB_KEY_comma: return VK_OEM_COMMA;
    case XKB_KEY_minus: return VK_OEM_MINUS;
    case XKB_KEY_period: return VK_OEM_PERIOD;
    case XKB_KEY_slash: return VK_OEM_2;
    case XKB_KEY_grave: return VK_OEM_3;
    case XKB_KEY_bracketleft: return VK_OEM_4;
    case XKB_KEY_backslash: return VK_OEM_5;
    case XKB_KEY_bracketright: return VK_OEM_6;
    case XKB_KEY_apostrophe: return VK_OEM_7;
    case XKB_KEY_less: return VK_OEM_102;
    default: return 0;
  }
}

// Where the key sits on a US keyboard, for symbols of other scripts.
WPARAM FromPosition(uint32_t code) {
  // Evdev numbers letters by keyboard row, not alphabetically, so offset arithmetic would give
  // wrong letters and a table is needed.
  static constexpr struct {
    uint32_t Code;
    char Key;
  } kLetters[] = {{KEY_A, 'A'}, {KEY_B, 'B'}, {KEY_C, 'C'}, {KEY_D, 'D'}, {KEY_E, 'E'},
                  {KEY_F, 'F'}, {KEY_G, 'G'}, {KEY_H, 'H'}, {KEY_I, 'I'}, {KEY_J, 'J'},
                  {KEY_K, 'K'}, {KEY_L, 'L'}, {KEY_M, 'M'}, {KEY_N, 'N'}, {KEY_O, 'O'},
                  {KEY_P, 'P'}, {KEY_Q, 'Q'}, {KEY_R, 'R'}, {KEY_S, 'S'}, {KEY_T, 'T'},
                  {KEY_U, 'U'}, {KEY_V, 'V'}, {KEY_W, 'W'}, {KEY_X, 'X'}, {KEY_Y, 'Y'},
                  {KEY_Z, 'Z'}};
  for (const auto& letter : kLetters) {
    if (letter.Code == code) return static_cast<WPARAM>(letter.Key);
  }
  // Evdev places KEY_0 after KEY_9, so only 1 to 9 can go by offset: KEY_3 gives '1' + 2, which is
  // '3'. Zero has its own case below.
  if (code >= KEY_1 && code <= KEY_9) return static_cast<WPARAM>('1' + (code - KEY_1));
  switch (code) {
    case KEY_0: return '0';
    case KEY_SEMICOLON: return VK_OEM_1;
    case KEY_EQUAL: return VK_OEM_PLUS;
    case KEY_COMMA: return VK_OEM_COMMA;
    case KEY_MINUS: return VK_OEM_MINUS;
    case KEY_DOT: return VK_OEM_PERIOD;
    case KEY_SLASH: return VK_OEM_2;
    case KEY_GRAVE: return VK_OEM_3;
    case KEY_LEFTBRACE: return VK_OEM_4;
    case KEY_BACKSLASH: return VK_OEM_5;
    case KEY_RIGHTBRACE: return VK_OEM_6;
    case KEY_APOSTROPHE: return VK_OEM_7;
    case KEY_102ND: return VK_OEM_102;
    default: return 0;
  }
}

}  // namespace

// The order matters: on a French layout the key at KEY_Q types 'a' and gives 'A', where position
// alone would say 'Q'. A Cyrillic letter at KEY_A misses the symbol lookup and gives 'A' by
// position; an exclamation mark at KEY_1 likewise gives '1'.
WPARAM VirtualKeyOfXkb(uint32_t symbol, uint32_t evdevCode) {
  if (WPARAM code = FromSymbol(symbol)) return code;
  if (WPARAM code = FromPosition(evdevCode)) return code;
  return kUnmappedVirtualKey;
}
