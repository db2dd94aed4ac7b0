// The application object: picks the mode from the command line and runs the
// saver loop, which zooms whenever the queue is empty and ends the saver on
// a click or a key other than F5.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/application.h"
#include "platform/win_types.h"
#include "shell/run_settings.h"

class SaverWindow;

class SaverApp : public Application {
 public:
  // A second running copy ends the program here; otherwise the main window
  // is the About box ("/C" or "-C") or the saver window.
  void MakeMainWindow() override;
  // Configuration mode: the framework's loop. Saver mode: the saver loop.
  void PumpMessages() override;

  // After the run: frees the main window object if it is still there (the
  // saver loop tears the window down without freeing it).
  void ReleaseMainWindow();

  // What SaverMode holds.
  static constexpr BYTE kConfigurationMode = 0;  // the About box, the framework's loop
  static constexpr BYTE kSaverMode = 1;          // the saver window and the saver loop
  BYTE SaverMode = kConfigurationMode;
  // What the saver window runs by; the program's start-up sets it before
  // Start.
  RunSettings Settings;

 private:
  // The main window as the saver window while it exists and has not been
  // torn down, else null.
  SaverWindow* LiveSaver() const;
};

// True when the first argument, cut to 4 characters and upper-cased, is
// "/C" or "-C": the desktop asks for the settings.
bool ConfigurationRequested(const std::vector<std::string>& arguments);

// True for the input that ends the saver before it is dispatched: a left
// or right button pressed, or any key but F5.
bool EndsSaver(const MSG& msg);
