// The --input script: what each event form parses to, and every malformed
// form refused with the bad event named.
#include <gtest/gtest.h>

#include "platform/framework/messages.h"
#include "platform/framework/script.h"

namespace {

using Kind = ScriptEvent::Kind;

// One script holds all the event forms, so the checks below depend on the order of its words: an
// event added in the middle moves every later index. Runs of blanks, a tab and blanks at either
// end separate events without making empty ones.
TEST(ScriptTest, EveryEventForm) {
  std::vector<ScriptEvent> events;
  std::string error;
  ASSERT_TRUE(ParseScript("  wait:499 key:F5\tkey:Escape alt:F4 move:12,34 lclick rclick mclick "
                          "click:101 click:-1 shot:out/a.png key:a key:9 key:F12 wait:0  "
                          "screen:800x600,640x480",
                          events, error))
      << error;
  ASSERT_EQ(events.size(), 16u);
  EXPECT_EQ(events[0].What, Kind::Wait);
  EXPECT_EQ(events[0].Count, 499u);
  EXPECT_EQ(events[1].What, Kind::Key);
  EXPECT_EQ(events[1].Key, VK_F5);
  EXPECT_EQ(events[2].Key, VK_ESCAPE);
  EXPECT_EQ(events[3].What, Kind::AltKey);
  EXPECT_EQ(events[3].Key, VK_F4);
  EXPECT_EQ(events[4].What, Kind::Move);
  EXPECT_EQ(events[4].X, 12);
  EXPECT_EQ(events[4].Y, 34);
  EXPECT_EQ(events[5].What, Kind::LeftClick);
  EXPECT_EQ(events[6].What, Kind::RightClick);
  EXPECT_EQ(events[7].What, Kind::MiddleClick);
  EXPECT_EQ(events[8].What, Kind::Click);
  EXPECT_EQ(events[8].ControlId, 101);
  // A control id may be negative, while a wait may not.
  EXPECT_EQ(events[9].ControlId, -1);
  EXPECT_EQ(events[10].What, Kind::Shot);
  EXPECT_EQ(events[10].Path, "out/a.png");
  // A small letter gives the same key code as the capital.
  EXPECT_EQ(events[11].Key, 'A');
  EXPECT_EQ(events[12].Key, '9');
  EXPECT_EQ(events[13].Key, VK_F12);
  EXPECT_EQ(events[14].Count, 0u);
  EXPECT_EQ(events[15].What, Kind::Screen);
  ASSERT_EQ(events[15].Sizes.size(), 2u);
  EXPECT_EQ(events[15].Sizes[1].cx, 640);
  EXPECT_EQ(events[15].Sizes[1].cy, 480);

  // The vector still holds the sixteen events from above, so finding it empty shows that parsing
  // replaces old contents rather than adding to them.
  ASSERT_TRUE(ParseScript("", events, error));
  EXPECT_TRUE(events.empty());
}

// Letters and digits are their own codes. The last entry, in small letters, shows that names match
// without case, unlike the word before the colon: Key:A is refused below.
TEST(ScriptTest, KeyNames) {
  const std::pair<const char*, WPARAM> names[] = {
      {"A", 'A'},          {"Z", 'Z'},        {"0", '0'},          {"F1", VK_F1},
      {"F10", VK_F10},     {"Enter", VK_RETURN}, {"Space", VK_SPACE}, {"Tab", VK_TAB},
      {"Shift", VK_SHIFT}, {"Ctrl", VK_CONTROL}, {"Alt", VK_MENU},    {"Left", VK_LEFT},
      {"Right", VK_RIGHT}, {"Up", VK_UP},     {"Down", VK_DOWN},   {"escape", VK_ESCAPE},
  };
  for (const auto& [name, key] : names) EXPECT_EQ(ScriptKeyCode(name), key) << name;
}

// Among the near misses, 4294967296 is 2 to the 32nd, one more than a 32-bit count can hold, F0
// and F13 lie just outside the function keys, and F01 is refused for its leading zero.
TEST(ScriptTest, MalformedEventsAreRefusedByName) {
  const char* bad[] = {
      "wait",      "wait:",      "wait:x",     "wait:-1",   "wait:+1",    "wait:1.5",
      "wait:4294967296", "wait:99999999999999999999999", "key",  "key:",  "key:F0",
      "key:F13",   "key:F01",    "key:AB",     "key:Esc",   "key:!",      "alt:",
      "alt:Meta",  "move",       "move:",      "move:1",    "move:1,",    "move:,1",
      "move:a,b",  "move:-1,2",  "move:1,2,3", "move:40000,1", "lclick:1", "rclick:",
      "mclick:x",  "click",      "click:",     "click:x",   "click:1.0",  "shot",
      "shot:",     "jump:3",     "Key:A",      "KEY:A",     "lclick2",    ":",
      "screen",    "screen:",    "screen:0x5", "screen:8x8,", "screen:9000x9,9000x9",
  };
  for (const char* event : bad) {
    std::vector<ScriptEvent> events;
    std::string error;
    // Good events stand on both sides, so the parser must get past the first and then name the bad
    // one, not its neighbours. The quotes in the search make it match the whole event, as in
    // "wait:x".
    const std::string script = std::string("key:A ") + event + " key:B";
    EXPECT_FALSE(ParseScript(script, events, error)) << event;
    EXPECT_NE(error.find(std::string("\"") + event + "\""), std::string::npos) << error;
  }
}

}  // namespace
