// Case as the desktop sees it: only ASCII letters have an upper case,
// whatever the C locale says, and every other byte stays as it is. Resource,
// class, section, key and script names, mnemonics and the command-line
// switch are all compared through these.
#pragma once

#include <string_view>

constexpr char AnsiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Equal but for the case of ASCII letters.
constexpr bool SameAnsiText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AnsiUpper(a[i]) != AnsiUpper(b[i])) return false;
  }
  return true;
}
