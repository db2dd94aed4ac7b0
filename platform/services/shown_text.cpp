// Control bytes of command-line text written out as \xNN, long text cut.
#include "platform/services/shown_text.h"

#include <cstdio>

namespace {

constexpr size_t kLongestShown = 40;

}  // namespace

std::string ShownArgument(std::string_view text) {
  std::string shown;
  const bool cut = text.size() > kLongestShown;
  if (cut) text = text.substr(0, kLongestShown);
  for (const char byte : text) {
    const auto c = static_cast<unsigned char>(byte);
    if (c < 0x20 || c == 0x7F) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      shown += escape;
    } else {
      shown += byte;
    }
  }
  if (cut) shown += "...";
  return shown;
}
