// The application object's two hooks and the rules they decide by.
#include "shell/saver_app.h"

#include <new>

#include "config/about_dialog.h"
#include "platform/framework/input.h"
#include "platform/framework/messages.h"
#include "platform/services/ansi_case.h"
#include "platform/services/services.h"
#include "shell/saver_rules.h"
#include "shell/saver_window.h"

bool ConfigurationRequested(const std::vector<std::string>& arguments) {
  std::string first = arguments.empty() ? std::string() : arguments.front();
  // The platform has already split the command line at blanks and control
  // characters; split once more in case a caller hands in a whole line.
  for (size_t i = 0; i < first.size(); ++i) {
    if (static_cast<unsigned char>(first[i]) <= 0x20) {
      first.resize(i);
      break;
    }
  }
  if (first.size() > 4) first.resize(4);
  for (char& c : first) c = AnsiUpper(c);
  return first == "/C" || first == "-C";
}

bool EndsSaver(const MSG& msg) {
  return msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN ||
         (msg.message == WM_KEYDOWN && !SavesView(msg.wParam));
}

void SaverApp::MakeMainWindow() {
  if (GetModuleUsage() > 1) ExitProgram(0);
  if (ConfigurationRequested(CommandLineArguments())) {
    SaverMode = kConfigurationMode;
    MainWindow = new (std::nothrow) AboutDialog(nullptr);
  } else {
    SaverMode = kSaverMode;
    MainWindow = new (std::nothrow) SaverWindow(nullptr, "Quillfathom", Settings);
  }
}

SaverWindow* SaverApp::LiveSaver() const {
  if (SaverMode != kSaverMode || !IsWindowObjectAlive(MainWindow) || !MainWindow->Handle) return nullptr;
  return static_cast<SaverWindow*>(MainWindow);
}

void SaverApp::PumpMessages() {
  if (SaverMode == kConfigurationMode) {
    Application::PumpMessages();
    return;
  }
  MSG msg{};
  for (;;) {
    if (!PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE)) {
      // Once the saver is torn down the quit message is all that comes.
      if (SaverWindow* saver = LiveSaver()) saver->ZoomStep();
      continue;
    }
    if (msg.message == WM_QUIT) {
      Status = static_cast<int16_t>(msg.wParam);
      return;
    }
    // Torn down once: later clicks and keys are only passed on.
    if (EndsSaver(msg)) {
      if (SaverWindow* saver = LiveSaver()) {
        saver->Teardown(false);
        PostQuitMessage(0);
      }
    }
    if (!PreTranslate(msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
}

void SaverApp::ReleaseMainWindow() {
  WindowObject* window = MainWindow;
  if (!IsWindowObjectAlive(window)) return;
  if (window->Handle) {
    window->Teardown(true);
  } else {
    delete window;
  }
  MainWindow = nullptr;
}
