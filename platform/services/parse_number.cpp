/*
 * Reads digits one by one and refuses a number before it can pass its limit; a size is two such
 * numbers around an x.
 */
#include "platform/services/parse_number.h"

bool ParseNumber(std::string_view text, uint64_t limit, uint64_t& value) {
  if (text.empty()) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // value * 10 + digit <= limit, tested without overflow.
    if (digit > limit || value > (limit - digit) / 10) return false;
    value = value * 10 + digit;
  }
  return true;
}

bool ParseWidthByHeight(std::string_view text, uint64_t limit, uint64_t& width, uint64_t& height) {
  // Splitting at the first x makes 1x2x3 fail, as 2x3 is no number.
  const size_t x = text.find('x');
  return x != std::string_view::npos && ParseNumber(text.substr(0, x), limit, width) &&
         ParseNumber(text.substr(x + 1), limit, height);
}
