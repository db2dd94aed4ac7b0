// Keys as the compositor reports them reach the program with the codes SDL's
// translation gives the same keys.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include "platform/framework/messages.h"
#include "platform/wayland/xkb_keys.h"

namespace {

TEST(XkbKeysTest, SymbolsOfTheLayoutThenPositionsOnAUsKeyboard) {
  struct Case {
    uint32_t symbol;
    uint32_t code;
    WPARAM expected;
  } cases[] = {
      {XKB_KEY_a, KEY_Q, 'A'},               // the layout's letter, not the position
      {XKB_KEY_Z, KEY_Z, 'Z'},               // shifted letters too
      {XKB_KEY_7, KEY_7, '7'},
      {XKB_KEY_F5, KEY_F5, VK_F5},           // F5 saves the view
      {XKB_KEY_F13, KEY_F13, VK_F13},
      {XKB_KEY_KP_3, KEY_KP3, VK_NUMPAD0 + 3},
      {XKB_KEY_Escape, KEY_ESC, VK_ESCAPE},
      {XKB_KEY_Alt_L, KEY_LEFTALT, VK_MENU},
      {XKB_KEY_KP_Enter, KEY_KPENTER, VK_RETURN},
      {XKB_KEY_minus, KEY_MINUS, VK_OEM_MINUS},
      {XKB_KEY_Cyrillic_ef, KEY_A, 'A'},     // another script: where the key sits
      {XKB_KEY_udiaeresis, KEY_LEFTBRACE, VK_OEM_4},
      {XKB_KEY_NoSymbol, KEY_2, '2'},
      {XKB_KEY_XF86AudioMute, KEY_MUTE, kUnmappedVirtualKey},  // still arrives
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VirtualKeyOfXkb(c.symbol, c.code), c.expected) << "symbol 0x" << std::hex << c.symbol;
  }
}

}  // namespace
