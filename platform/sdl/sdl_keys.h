// The desktop's virtual-key code of an SDL key, so that keys typed on a
// real display reach the program exactly as scripted ones do.
#pragma once

#include <SDL.h>

#include "platform/framework/virtual_keys.h"  // kUnmappedVirtualKey
#include "platform/win_types.h"

// Letters and digits follow the keyboard layout (the key labelled A gives
// 'A'); keys the layout gives no ASCII symbol fall back to their position
// on a US keyboard.
WPARAM VirtualKeyOf(const SDL_Keysym& key);
