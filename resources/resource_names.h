// Resource names are compared as the desktop compares them: ASCII letters
// without regard to case (whatever the C locale says), every other byte as
// it is.
#pragma once

#include "platform/ansi_upper.h"

namespace resources {

constexpr bool SameResourceName(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (AnsiUpper(*a) != AnsiUpper(*b)) return false;
  }
  return *a == *b;
}

}  // namespace resources
