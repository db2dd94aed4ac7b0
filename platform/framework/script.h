// Scripted input (--input): a list of events that the message queue plays,
// one each time it finds itself empty, as if a person at the keyboard and
// mouse had done them. `wait:N` lets N idle moments pass first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/gdi.h"
#include "platform/win_types.h"

struct ScriptEvent {
  enum class Kind {
    Wait, Key, AltKey, Move, LeftClick, RightClick, MiddleClick, Click, Shot, Screen
  };
  Kind What = Kind::Wait;
  uint32_t Count = 0;    // Wait: idle moments
  WPARAM Key = 0;        // Key, AltKey: the virtual-key code
  int X = 0, Y = 0;      // Move: screen position
  int ControlId = 0;     // Click
  std::string Path;      // Shot
  // Screen (screen:WxH,WxH,...): the monitors the display changes to,
  // side by side, the first the primary; headless only.
  std::vector<SIZE> Sizes;
};

// Parses the whole script. False with `error` naming the first bad event.
bool ParseScript(std::string_view script, std::vector<ScriptEvent>& events, std::string& error);
// The virtual-key code of a script key name ("F5", "Escape", "A"), or 0.
WPARAM ScriptKeyCode(std::string_view name);

// Replaces the script the queue plays (and any wait in progress).
void SetScript(std::vector<ScriptEvent> events);

// What the script did at a look that found the queue empty.
enum class ScriptLook {
  Idle,       // a moment of a wait passed: the look is an idle moment
  Delivered,  // an event ran (it may have queued messages): look again
  Exhausted,  // nothing left to play
};
ScriptLook ScriptAtEmptyQueue();
// True while the script still has a wait running or an event to play.
bool ScriptPending();

// click:ID needs the screen centre of control ID of the active dialog: the
// child window with that id in the active window.
bool LocateControl(int controlId, POINT* screenCentre);
