// The seam between the program and what shows it: one interface, one backend
// per folder (headless/, sdl/). The rest of the program cannot tell which one
// runs; main picks it from the platform options.
#pragma once

#include <memory>
#include <string>

#include "platform/win_types.h"

struct PlatformOptions;

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;

  // Opens the display and makes the RGB screen (SetScreenSize) at the size
  // the options and the display decide, and says where the pointer is
  // (InputSetCursorPosition; headless: the centre of the screen). False
  // with `error` set on failure.
  virtual bool Open(const PlatformOptions& options, std::string& error) = 0;
  // Called when the message queue is found empty: shows the screen if it
  // changed (at most once per refresh, waiting for it), then turns pending
  // native input into queued messages. Never blocks longer than a refresh.
  virtual void Pump() = 0;
  // Blocks until native input or a signal arrives (GetMessage with nothing
  // queued and no script event due). Returns false when nothing can ever
  // arrive again (headless), so the caller can end the run.
  virtual bool WaitForInput() = 0;
  // A modal box; returns the button pressed (IDOK, IDYES, IDNO, ...).
  virtual int ShowMessageBox(const std::string& utf8Text, const std::string& utf8Caption,
                             UINT style) = 0;
  virtual void SetCursorVisible(bool visible) = 0;
  // Moves the pointer (scripted move:X,Y on a real display warps it).
  virtual void WarpCursor(int x, int y) = 0;
  virtual void Close() = 0;
};

std::unique_ptr<DisplayBackend> MakeHeadlessDisplay();
std::unique_ptr<DisplayBackend> MakeSdlDisplay();  // null when built without SDL

// The backend of this run (set by the program's start-up).
DisplayBackend* CurrentDisplay();
void SetCurrentDisplay(DisplayBackend* display);
