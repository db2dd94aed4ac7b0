// Command-line text as a one-line message shows it.
#pragma once

#include <string>
#include <string_view>

// `text` with every control byte (below 0x20, and 0x7F) written as \xNN, so
// that a line break or a terminal escape inside an argument can neither
// split a refusal nor act on the terminal it is printed on; cut after 40
// characters, with "...", so that a huge one cannot flood the line (as
// the values of a parameter file are).
std::string ShownArgument(std::string_view text);
