// Whole numbers in the command line and the --input script.
#pragma once

#include <cstdint>
#include <string_view>

// A whole number of at most `limit`: digits only, no sign, no blanks, at
// least one digit. Leading zeros are allowed.
bool ParseNumber(std::string_view text, uint64_t limit, uint64_t& value);

// WxH, each side a whole number (as ParseNumber reads one) of at most `limit`.
bool ParseWidthByHeight(std::string_view text, uint64_t limit, uint64_t& width, uint64_t& height);
