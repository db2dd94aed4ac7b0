// The --input script: its parser, and the player the message queue asks
// each time it finds itself empty.
#include "platform/framework/script.h"

#include <cctype>
#include <cstdio>
#include <deque>

#include "platform/device/png_writer.h"
#include "platform/display.h"
#include "platform/framework/input.h"
#include "platform/framework/messages.h"
#include "platform/framework/window_table.h"
#include "platform/services/ansi_case.h"
#include "platform/services/options.h"
#include "platform/services/parse_number.h"
#include "platform/services/shown_text.h"

namespace {

// Parsing and playing are separate steps: ParseScript turns the text into a list of events,
// SetScript hands that list to the one shared player, and each look that finds the queue empty
// calls ScriptAtEmptyQueue, which passes one idle moment or plays one event. Playing goes through
// the same input calls for keys, buttons and moves, so a later look finds whatever messages they
// queued. An event that fails while playing is reported on stderr and the script goes on.
struct Player {
  std::deque<ScriptEvent> Events;
  uint64_t WaitLeft = 0;
};

Player& ThePlayer() {
  static auto& player = *new Player;  // outlives every static object
  return player;
}


// The sign is taken off before the number is parsed, so the limit holds for the magnitude: ids run
// from -65535 to 65535, and "-1" gives -1. The id is written only on success.
bool ParseControlId(std::string_view text, int& id) {
  bool negative = !text.empty() && text[0] == '-';
  uint64_t value;
  if (!ParseNumber(negative ? text.substr(1) : text, 65535, value)) return false;
  id = negative ? -static_cast<int>(value) : static_cast<int>(value);
  return true;
}

struct NamedKey {
  const char* Name;
  WPARAM Key;
};
constexpr NamedKey kNamedKeys[] = {
    {"Escape", VK_ESCAPE}, {"Enter", VK_RETURN}, {"Space", VK_SPACE}, {"Tab", VK_TAB},
    {"Shift", VK_SHIFT},   {"Ctrl", VK_CONTROL}, {"Alt", VK_MENU},    {"Left", VK_LEFT},
    {"Right", VK_RIGHT},   {"Up", VK_UP},        {"Down", VK_DOWN},
};

// Returns false in every case, so that a parser can set the error and give up in one return
// statement.
bool Fail(std::string& error, std::string_view event, const char* reason) {
  error = "bad --input event \"" + ShownArgument(event) + "\": " + reason;
  return false;
}

// Splits at the first colon only, so an argument may hold more of them: "shot:a:b" gives the path
// "a:b". A colon with nothing after it still counts as an argument, which is why "lclick:" is
// refused.
bool ParseEvent(std::string_view token, ScriptEvent& event, std::string& error) {
  const size_t colon = token.find(':');
  const std::string_view kind = token.substr(0, colon);
  const bool hasArgument = colon != std::string_view::npos;
  const std::string_view argument = hasArgument ? token.substr(colon + 1) : std::string_view{};
  using Kind = ScriptEvent::Kind;

  if (kind == "lclick" || kind == "rclick" || kind == "mclick") {
    if (hasArgument) return Fail(error, token, "a click takes no argument");
    event.What = kind == "lclick" ? Kind::LeftClick
                                  : (kind == "rclick" ? Kind::RightClick : Kind::MiddleClick);
    return true;
  }
  if (kind == "wait") {
    uint64_t count;
    if (!hasArgument || !ParseNumber(argument, UINT32_MAX, count)) {
      return Fail(error, token, "expected wait:N with N a whole number up to 4294967295");
    }
    event.What = Kind::Wait;
    event.Count = static_cast<uint32_t>(count);
    return true;
  }
  if (kind == "key" || kind == "alt") {
    // Zero stands for both a missing argument and an unknown name, as no key in ScriptKeyCode has
    // that code.
    const WPARAM key = hasArgument ? ScriptKeyCode(argument) : 0;
    if (!key) {
      return Fail(error, token,
                  "expected a key name: A-Z, 0-9, F1-F12, Escape, Enter, Space, Tab, Shift, "
                  "Ctrl, Alt, Left, Right, Up, Down");
    }
    event.What = kind == "key" ? Kind::Key : Kind::AltKey;
    event.Key = key;
    return true;
  }
  if (kind == "move") {
    const size_t comma = argument.find(',');
    uint64_t x, y;
    // The test for a missing comma must come before the two substr calls: npos + 1 wraps to 0, and
    // the whole argument would be read as Y. The limit 32767 is the largest coordinate that a
    // signed 16-bit half of a mouse message's lParam can carry.
    if (!hasArgument || comma == std::string_view::npos ||
        !ParseNumber(argument.substr(0, comma), 32767, x) ||
        !ParseNumber(argument.substr(comma + 1), 32767, y)) {
      return Fail(error, token, "expected move:X,Y with X and Y from 0 to 32767");
    }
    event.What = Kind::Move;
    event.X = static_cast<int>(x);
    event.Y = static_cast<int>(y);
    return true;
  }
  if (kind == "click") {
    if (!hasArgument || !ParseControlId(argument, event.ControlId)) {
      return Fail(error, token, "expected click:ID with ID a control id");
    }
    event.What = Kind::Click;
    return true;
  }
  if (kind == "shot") {
    // Without a colon the argument is empty too, so this one test covers "shot" and "shot:".
    if (argument.empty()) return Fail(error, token, "expected shot:PATH");
    event.What = Kind::Shot;
    event.Path = std::string(argument);
    return true;
  }
  if (kind == "screen") {
    std::vector<PlatformOptions::MonitorSize> sizes;
    if (!ParseMonitorSizes(argument, sizes)) {
      return Fail(error, token, "expected screen:WxH or screen:WxH,WxH,...");
    }
    event.What = Kind::Screen;
    for (const auto& size : sizes) event.Sizes.push_back(SIZE{size.Width, size.Height});
    return true;
  }
  return Fail(error, token, "unknown event");
}

void Press(WPARAM key, bool alt) {
  InputKeyDown(key, alt);
  InputKeyUp(key, alt);
}

void Click(MouseButton button) {
  InputButtonDown(button);
  InputButtonUp(button);
}

// The display's own pointer is moved as well as the program's, so that the two agree; without a
// display only the input call is made.
void MoveTo(int x, int y) {
  if (DisplayBackend* display = CurrentDisplay()) display->WarpCursor(x, y);
  InputMouseMove(x, y);
}

void Play(const ScriptEvent& event) {
  using Kind = ScriptEvent::Kind;
  switch (event.What) {
    case Kind::Wait:
      break;
    case Kind::Key:
      Press(event.Key, false);
      break;
    case Kind::AltKey:
      InputKeyDown(VK_MENU, true);
      // For "alt:Alt" the key is the one already held, so the inner press is left out and Alt goes
      // down and up just once.
      if (event.Key != VK_MENU) Press(event.Key, true);
      InputKeyUp(VK_MENU, true);
      break;
    case Kind::Move:
      MoveTo(event.X, event.Y);
      break;
    case Kind::LeftClick:
      Click(MouseButton::Left);
      break;
    case Kind::RightClick:
      Click(MouseButton::Right);
      break;
    case Kind::MiddleClick:
      Click(MouseButton::Middle);
      break;
    case Kind::Click: {
      POINT centre{};
      // The control is looked up when the event plays, not when the script is parsed, so its
      // dialog must be the active window by then.
      if (!LocateControl(event.ControlId, &centre)) {
        std::fprintf(stderr, "quillfathom: click:%d: no such control in the active dialog\n",
                     event.ControlId);
        break;
      }
      MoveTo(centre.x, centre.y);
      Click(MouseButton::Left);
      break;
    }
    case Kind::Shot:
      if (!WriteScreenPng(event.Path)) {
        std::fprintf(stderr, "quillfathom: shot:%s: the screen could not be written\n",
                     event.Path.c_str());
      }
      break;
    case Kind::Screen: {
      DisplayBackend* display = CurrentDisplay();
      if (!display || !display->ChangeMonitors(event.Sizes)) {
        std::fprintf(stderr, "quillfathom: screen: the monitors are the window system's here\n");
      }
      break;
    }
  }
}

// Works in screen coordinates, as MoveTo needs. The halves are whole numbers: edges 100 and 181
// give 140. On failure the point is left as it was.
bool ActiveDialogControlCentre(int controlId, POINT* centre) {
  const HWND control = GetDlgItem(GetActiveWindow(), controlId);
  RECT r;
  if (!control || !GetWindowRect(control, &r)) return false;
  centre->x = static_cast<int16_t>((r.left + r.right) / 2);
  centre->y = static_cast<int16_t>((r.top + r.bottom) / 2);
  return true;
}

}  // namespace

WPARAM ScriptKeyCode(std::string_view name) {
  if (name.empty()) return 0;
  if (name.size() == 1) {
    const char c = AnsiUpper(name[0]);
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<WPARAM>(c);
    return 0;
  }
  // Names of two or three characters starting with F end here unless a 0 follows, so such a name
  // added to the table would not be found. "F12" gives 0x70 + 12 - 1 = 0x7B; "F05" falls through
  // to the table and yields 0.
  if ((name[0] == 'F' || name[0] == 'f') && name.size() <= 3 && name[1] != '0') {
    uint64_t n;
    if (ParseNumber(name.substr(1), 12, n) && n >= 1) return static_cast<WPARAM>(VK_F1 + n - 1);
    return 0;
  }
  for (const NamedKey& named : kNamedKeys) {
    if (SameAnsiText(name, named.Name)) return named.Key;
  }
  return 0;
}

// Events are separated by white space, so an argument, a shot's path included, cannot contain any.
// After a failure the list still holds the events before the bad one.
bool ParseScript(std::string_view script, std::vector<ScriptEvent>& events, std::string& error) {
  events.clear();
  size_t i = 0;
  while (i < script.size()) {
    while (i < script.size() && std::isspace(static_cast<unsigned char>(script[i]))) ++i;
    size_t end = i;
    while (end < script.size() && !std::isspace(static_cast<unsigned char>(script[end]))) ++end;
    // Trailing white space leaves an empty token, which is no event.
    if (end > i) {
      ScriptEvent event;
      if (!ParseEvent(script.substr(i, end - i), event, error)) return false;
      events.push_back(event);
    }
    i = end;
  }
  return true;
}

void SetScript(std::vector<ScriptEvent> events) {
  Player& p = ThePlayer();
  p.Events.assign(events.begin(), events.end());
  p.WaitLeft = 0;
}

// With "wait:2" the first look sets the count to 2, lowers it to 1 and answers Idle, the second
// lowers it to 0, and the third plays the next event. A "wait:0" passes no idle moment: the loop
// goes straight on to the following event.
ScriptLook ScriptAtEmptyQueue() {
  Player& p = ThePlayer();
  for (;;) {
    if (p.WaitLeft > 0) {
      --p.WaitLeft;
      return ScriptLook::Idle;
    }
    if (p.Events.empty()) return ScriptLook::Exhausted;
    // A copy, because pop_front destroys the element before Play uses it.
    const ScriptEvent event = p.Events.front();
    p.Events.pop_front();
    if (event.What != ScriptEvent::Kind::Wait) {
      Play(event);
      return ScriptLook::Delivered;
    }
    // The look that starts a wait is its first idle moment.
    p.WaitLeft = event.Count;
  }
}

// GetMessage goes on looking without waiting on the backend while this is true. The last idle
// moment of a closing wait already makes it false.
bool ScriptPending() {
  const Player& p = ThePlayer();
  return p.WaitLeft > 0 || !p.Events.empty();
}

bool LocateControl(int controlId, POINT* screenCentre) {
  if (!screenCentre) return false;
  return ActiveDialogControlCentre(controlId, screenCentre);
}
