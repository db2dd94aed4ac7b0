// Translation of SDL key symbols and positions to virtual-key codes.
#include "platform/sdl/sdl_keys.h"

#include "platform/framework/messages.h"
#include "platform/framework/virtual_keys.h"

namespace {

// Maps by the symbol the layout gives, and returns 0 for a symbol it doesn't know, which
// VirtualKeyOf takes as the cue to try the position. The range checks rely on SDL numbering each
// run without gaps, in the same order as the virtual keys: SDLK_c is 2 past SDLK_a, so it gives
// 'A' + 2 = 'C'.
WPARAM FromSymbol(SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<WPARAM>('A' + (sym - SDLK_a));
  if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<WPARAM>('0' + (sym - SDLK_0));
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<WPARAM>(VK_F1 + (sym - SDLK_F1));
  // F13 to F24 need a range of their own because SDL's codes do not run on from F12.
  if (sym >= SDLK_F13 && sym <= SDLK_F24) return static_cast<WPARAM>(VK_F13 + (sym - SDLK_F13));
  // Keypad 0 comes after 9 in SDL's order, so it has its own case below. Keypad 3 gives VK_NUMPAD0
  // + 1 + 2, which is VK_NUMPAD3. Num Lock is not looked at here.
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) {
    return static_cast<WPARAM>(VK_NUMPAD0 + 1 + (sym - SDLK_KP_1));
  }
  switch (sym) {
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_RETURN2: return VK_RETURN;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_TAB: return VK_TAB;
    case SDLK_BACKSPACE: return VK_BACK;
    // Left and right Shift, Control and Alt fold into one code each, so the side is lost; the two
    // GUI keys keep theirs.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_MODE: return VK_MENU;
    case SDLK_LGUI: return VK_LWIN;
    case SDLK_RGUI: return VK_RWIN;
    case SDLK_APPLICATION:
    case SDLK_MENU: return VK_APPS;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_SCROLLLOCK: return VK_SCROLL;
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD:
    case SDLK_KP_COMMA: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_SEMICOLON: return VK_OEM_1;
    // A layout may have plus as a key's unshifted symbol; that key gets the same code as the
    // equals key.
    case SDLK_EQUALS:
    case SDLK_PLUS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    case SDLK_LESS: return VK_OEM_102;
    default: return 0;
  }
}

// Covers only keys whose symbol can vary with the layout; 0 again means no match.
WPARAM FromPosition(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    return static_cast<WPARAM>('A' + (code - SDL_SCANCODE_A));
  }
  // SDL places 0 after 9, so including it in this range would yield ':' instead of '0'.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
    return static_cast<WPARAM>('1' + (code - SDL_SCANCODE_1));
  }
  switch (code) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_SEMICOLON: return VK_OEM_1;
    case SDL_SCANCODE_EQUALS: return VK_OEM_PLUS;
    case SDL_SCANCODE_COMMA: return VK_OEM_COMMA;
    case SDL_SCANCODE_MINUS: return VK_OEM_MINUS;
    case SDL_SCANCODE_PERIOD: return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH: return VK_OEM_2;
    case SDL_SCANCODE_GRAVE: return VK_OEM_3;
    case SDL_SCANCODE_LEFTBRACKET: return VK_OEM_4;
    case SDL_SCANCODE_BACKSLASH: return VK_OEM_5;
    case SDL_SCANCODE_RIGHTBRACKET: return VK_OEM_6;
    case SDL_SCANCODE_APOSTROPHE: return VK_OEM_7;
    case SDL_SCANCODE_NONUSBACKSLASH: return VK_OEM_102;
    default: return 0;
  }
}

}  // namespace

WPARAM VirtualKeyOf(const SDL_Keysym& key) {
  // The symbol must come first: on a French layout the key at the US Q position has the symbol a
  // and must give 'A', where its position would give 'Q'.
  if (WPARAM code = FromSymbol(key.sym)) return code;
  // A top-row key whose symbol is '&' finds nothing above, but at the position of 1 it still gives
  // '1'.
  if (WPARAM code = FromPosition(key.scancode)) return code;
  // The display's event translation passes this on unchecked, so an unknown key still counts as a
  // key press.
  return kUnmappedVirtualKey;
}
