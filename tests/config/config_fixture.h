// A fresh configuration home, screen and queue for each test, an
// application that runs configuration mode under a script, and a way to
// drive a shown dialog by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "config/about_dialog.h"
#include "config/size_dialog.h"
#include "platform/framework/application.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/dialog_control.h"
#include "platform/device/gdi.h"
#include "platform/framework/message_queue.h"
#include "platform/platform_state.h"
#include "platform/framework/script.h"
#include "platform/services/services.h"
#include "platform/framework/window_table.h"
#include "resources/dialog_templates.h"
#include "platform/framework/input.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_file.h"

// The radio buttons of the Size dialog, in template order.
inline const std::vector<int> kSideButtons = {100, 1000, 800, 600, 400};

inline std::vector<int> CheckedSides(HWND dialog) {
  std::vector<int> checked;
  for (int id : kSideButtons) {
    if (IsDlgButtonChecked(dialog, id) == BST_CHECKED) checked.push_back(id);
  }
  return checked;
}

inline std::vector<int> EnabledSides(HWND dialog) {
  std::vector<int> enabled;
  for (int id : kSideButtons) {
    if (IsWindowEnabled(GetDlgItem(dialog, id))) enabled.push_back(id);
  }
  return enabled;
}

// Configuration mode as the program runs it, with a look at every Size
// dialog when it has just opened.
class ConfigApp : public Application {
 public:
  struct Opening {
    std::vector<int> Checked;
    std::vector<int> Enabled;
    bool OwnerEnabled = true;
  };

  void MakeMainWindow() override { MainWindow = new AboutDialog(nullptr); }

  bool PreTranslate(MSG& msg) override {
    auto* size = dynamic_cast<SizeDialog*>(ActiveDialog);
    if (size && !InSize) {
      Openings.push_back({CheckedSides(size->Handle), EnabledSides(size->Handle),
                          size->Parent && IsWindowEnabled(size->Parent->Handle) != FALSE});
    }
    InSize = size != nullptr;
    return Application::PreTranslate(msg);
  }

  std::vector<Opening> Openings;
  bool InSize = false;
};

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", Home.Path().c_str(), 1);
    ResetPlatform();
    RegisterDialogTemplates(ProgramDialogTemplates());
    SetScreenSize(1024, 768);
  }
  void TearDown() override {
    ResetPlatform();
    unsetenv("XDG_CONFIG_HOME");
  }

  std::string IniPath() const { return ProfilePath("QuilFath.ini"); }
  void StoreIni(const std::string& text) const {
    std::filesystem::create_directories(std::filesystem::path(IniPath()).parent_path());
    std::ofstream(IniPath(), std::ios::binary) << text;
  }
  std::optional<std::string> IniText() const {
    if (!std::filesystem::exists(IniPath())) return std::nullopt;
    return ReadWholeFile(IniPath());
  }

  // Plays `script` in configuration mode until the program ends.
  void RunConfiguration(ConfigApp& app, const std::string& script) {
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(ParseScript(script, events, error)) << error;
    app.Start("Quillfathom");
    ASSERT_EQ(app.Status, 0);
    SetScript(events);
    app.Run();
  }

  // Handles what is queued, as the application's loop would, until the
  // queue is idle; commands are written down instead of carried out
  // (system commands as their negated number).
  std::vector<int> Pump() {
    std::vector<int> commands;
    MSG msg;
    for (int limit = 1000; limit > 0 && PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE); --limit) {
      if (msg.message == WM_COMMAND) {
        commands.push_back(static_cast<int16_t>(msg.wParam));
        continue;
      }
      if (msg.message == WM_SYSCOMMAND) {
        commands.push_back(-static_cast<int>(msg.wParam));
        continue;
      }
      if (msg.message == WM_QUIT) continue;
      if (TheApplication()->PreTranslate(msg)) continue;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    return commands;
  }

  TempFolder Home{"quill-config"};
};

// An About box and, over it, a Size dialog, both shown and painted, driven
// by hand rather than by the modal loop.
class DialogPair {
 public:
  DialogPair() {
    About = new AboutDialog(nullptr);
    if (About->Create()) About->Show(SW_SHOWNORMAL);
  }
  ~DialogPair() {
    if (Size && IsWindowObjectAlive(Size)) Size->Teardown(true);
    if (IsWindowObjectAlive(About)) About->Teardown(true);
  }
  DialogPair(const DialogPair&) = delete;
  DialogPair& operator=(const DialogPair&) = delete;

  SizeDialog* OpenSize() {
    Size = new SizeDialog(About);
    if (Size->Create()) Size->Show(SW_SHOW);
    return Size;
  }

  Application App;
  AboutDialog* About = nullptr;
  SizeDialog* Size = nullptr;
};

inline int FocusedId(const DialogObject& dialog) {
  DialogControl* focused = dialog.FocusedControl();
  return focused ? focused->Id() : 0;
}
