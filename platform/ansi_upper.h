// The desktop's upper-casing of one character: ASCII letters only, whatever
// the C locale says, every other byte as it is. Resource names, mnemonics
// and the command-line switch are all compared through it.
#pragma once

constexpr char AnsiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
