// Resource names are compared as the desktop compares them: ASCII letters
// without regard to case (whatever the C locale says), every other byte as
// it is.
#pragma once

namespace resources {

constexpr char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

constexpr bool SameResourceName(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (UpperAscii(*a) != UpperAscii(*b)) return false;
  }
  return *a == *b;
}

}  // namespace resources
