// Virtual-key codes a backend's key translation needs beyond those the
// program names in messages.h; the values are the desktop's. A key the
// desktop has no code for still arrives, as kUnmappedVirtualKey (any
// key-down ends the saver).
#pragma once

#include "platform/win_types.h"

inline constexpr WPARAM kUnmappedVirtualKey = 0xFF;
inline constexpr WPARAM VK_PRIOR = 0x21;
inline constexpr WPARAM VK_NEXT = 0x22;
inline constexpr WPARAM VK_END = 0x23;
inline constexpr WPARAM VK_HOME = 0x24;
inline constexpr WPARAM VK_SNAPSHOT = 0x2C;
inline constexpr WPARAM VK_INSERT = 0x2D;
inline constexpr WPARAM VK_DELETE = 0x2E;
inline constexpr WPARAM VK_PAUSE = 0x13;
inline constexpr WPARAM VK_CAPITAL = 0x14;
inline constexpr WPARAM VK_LWIN = 0x5B;
inline constexpr WPARAM VK_RWIN = 0x5C;
inline constexpr WPARAM VK_APPS = 0x5D;
inline constexpr WPARAM VK_NUMPAD0 = 0x60;
inline constexpr WPARAM VK_MULTIPLY = 0x6A;
inline constexpr WPARAM VK_ADD = 0x6B;
inline constexpr WPARAM VK_SUBTRACT = 0x6D;
inline constexpr WPARAM VK_DECIMAL = 0x6E;
inline constexpr WPARAM VK_DIVIDE = 0x6F;
inline constexpr WPARAM VK_F13 = 0x7C;
inline constexpr WPARAM VK_NUMLOCK = 0x90;
inline constexpr WPARAM VK_SCROLL = 0x91;
inline constexpr WPARAM VK_OEM_1 = 0xBA;       // ;
inline constexpr WPARAM VK_OEM_PLUS = 0xBB;    // =
inline constexpr WPARAM VK_OEM_COMMA = 0xBC;
inline constexpr WPARAM VK_OEM_MINUS = 0xBD;
inline constexpr WPARAM VK_OEM_PERIOD = 0xBE;
inline constexpr WPARAM VK_OEM_2 = 0xBF;       // /
inline constexpr WPARAM VK_OEM_3 = 0xC0;       // `
inline constexpr WPARAM VK_OEM_4 = 0xDB;       // [
inline constexpr WPARAM VK_OEM_5 = 0xDC;       // backslash
inline constexpr WPARAM VK_OEM_6 = 0xDD;       // ]
inline constexpr WPARAM VK_OEM_7 = 0xDE;       // '
inline constexpr WPARAM VK_OEM_102 = 0xE2;     // the extra key of ISO keyboards
