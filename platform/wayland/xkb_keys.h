// The desktop's virtual-key code of a key the compositor reports, so that
// keys typed on Wayland reach the program exactly as scripted ones do.
#pragma once

#include <cstdint>

#include "platform/framework/virtual_keys.h"  // kUnmappedVirtualKey
#include "platform/win_types.h"

// `symbol` is the key's symbol in the current layout and state (an
// xkb_keysym_t), `evdevCode` the compositor's key number. Letters and digits
// follow the layout (the key labelled A gives 'A'); keys the layout gives no
// ASCII symbol fall back to their position on a US keyboard.
WPARAM VirtualKeyOfXkb(uint32_t symbol, uint32_t evdevCode);
