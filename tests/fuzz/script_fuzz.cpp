// Any text as the --input script: a refusal is one line naming an event,
// and every event accepted holds values its kind allows.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/framework/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<ScriptEvent> events;
  std::string error;
  if (!ParseScript(text, events, error)) {
    if (error.empty() || error.find_first_of("\r\n") != std::string::npos) std::abort();
    return 0;
  }
  using Kind = ScriptEvent::Kind;
  for (const ScriptEvent& event : events) {
    switch (event.What) {
      case Kind::Key:
      case Kind::AltKey:
        if (event.Key == 0) std::abort();
        break;
      case Kind::Move:
        if (event.X < 0 || event.X > 32767 || event.Y < 0 || event.Y > 32767) std::abort();
        break;
      case Kind::Shot:
        if (event.Path.empty()) std::abort();
        break;
      default:
        break;
    }
  }
  return 0;
}
