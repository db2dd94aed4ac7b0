// Keys of a real keyboard as the desktop's virtual-key codes: the layout's
// symbol decides where it has one, the key's position where it has none.
#include <gtest/gtest.h>

#include "platform/framework/messages.h"
#include "platform/sdl/sdl_keys.h"

namespace {

SDL_Keysym Key(SDL_Keycode sym, SDL_Scancode position) {
  SDL_Keysym key{};
  key.sym = sym;
  key.scancode = position;
  return key;
}

struct KeyCase {
  const char* What;
  SDL_Keycode Sym;
  SDL_Scancode Position;
  WPARAM Expected;
};

TEST(VirtualKeyOf, MapsSymbolsThenPositions) {
  const KeyCase cases[] = {
      {"first letter", SDLK_a, SDL_SCANCODE_A, 'A'},
      {"last letter", SDLK_z, SDL_SCANCODE_Z, 'Z'},
      // A French keyboard: the key in the place of Q types A.
      {"letter by layout", SDLK_a, SDL_SCANCODE_Q, 'A'},
      {"digit zero", SDLK_0, SDL_SCANCODE_0, '0'},
      {"digit nine", SDLK_9, SDL_SCANCODE_9, '9'},
      {"F1", SDLK_F1, SDL_SCANCODE_F1, VK_F1},
      {"F5 saves the view", SDLK_F5, SDL_SCANCODE_F5, VK_F5},
      {"F10 is a system key", SDLK_F10, SDL_SCANCODE_F10, VK_F10},
      {"F12", SDLK_F12, SDL_SCANCODE_F12, VK_F12},
      {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN},
      {"right Shift", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, VK_SHIFT},
      {"right Ctrl", SDLK_RCTRL, SDL_SCANCODE_RCTRL, VK_CONTROL},
      {"AltGr", SDLK_RALT, SDL_SCANCODE_RALT, VK_MENU},
      {"left arrow", SDLK_LEFT, SDL_SCANCODE_LEFT, VK_LEFT},
      {"down arrow", SDLK_DOWN, SDL_SCANCODE_DOWN, VK_DOWN},
      {"keypad 9", SDLK_KP_9, SDL_SCANCODE_KP_9, 0x69},
      // A layout whose key gives no ASCII symbol (é on a French 2).
      {"letter-less key by position", 0xE9, SDL_SCANCODE_2, '2'},
      {"non-ASCII letter by position", 0xF6, SDL_SCANCODE_SEMICOLON, 0xBA},
      {"a key the desktop has no code for", SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY,
       kUnmappedVirtualKey},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(VirtualKeyOf(Key(c.Sym, c.Position)), c.Expected) << c.What;
  }
}

}  // namespace
