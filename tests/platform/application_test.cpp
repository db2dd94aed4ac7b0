// The application object: start-up through its hooks, the default loop,
// the error box, and modal dialogs run through RunDialog.
#include <gtest/gtest.h>

#include "platform/framework/input.h"
#include "platform/services/services.h"
#include "tests/platform/framework_fixture.h"

namespace {

// Drives an Application from Start through Run or RunDialog, with input played by a script that
// the test sets first. Start reaches MakeMainWindow, which runs whatever factory the test put in
// Make; the window made there writes to the same list as the application, so one expected list
// fixes the order of hooks and messages across both. Dialogs get a list of their own, to keep the
// owner's messages out of it. The lists are held by reference, so each must outlive the windows
// that write to it.
class TestApp : public Application {
 public:
  explicit TestApp(Strings& log) : Log(log) {}
  void MakeMainWindow() override {
    Log.push_back("MakeMainWindow");
    if (Make) MainWindow = Make(Log);
  }
  WindowObject* (*Make)(Strings&) = nullptr;
  Strings& Log;
};

WindowObject* MakeLogging(Strings& log) { return new LoggingWindow(log); }

WindowObject* MakeBroken(Strings& log) {
  auto* window = new LoggingWindow(log);
  window->Status = EM_INVALIDWINDOW;  // as a window whose resources failed
  return window;
}

// A modal dialog stand-in: Enter ends it with 7; it checks that its owner
// is disabled meanwhile.
class EndingDialog : public LoggingWindow {
 public:
  EndingDialog(Strings& log, WindowObject* owner) : LoggingWindow(log, owner, "Dialog") {
    Attr.Style = WS_POPUP;  // an owned top-level window, not a child
  }
  bool IsDialog() const override { return true; }
  std::span<const MessageEntry> MessageTable() const override {
    // Key takes key-downs here in place of LoggingWindow::KeyDown, and since Dispatch writes no
    // line for them, Key's own line is their whole trace.
    static const MessageEntry table[] = {{WM_KEYDOWN, AsMessageMethod(&EndingDialog::Key)}};
    return table;
  }
  void Key(Message& message) {
    // The owner is asked about before EndDialog runs, so the answer describes the modal state even
    // for the key that ends it.
    Log.push_back(IsWindowEnabled(Parent->Handle) ? "owner enabled" : "owner disabled");
    if (message.WParam == VK_RETURN) EndDialog(Handle, 7);
  }
};

using ApplicationTest = FrameworkTest;

TEST_F(ApplicationTest, StartCreatesAndShowsTheMainWindowAndRunLoopsUntilQuit) {
  TestApp app(Log);
  app.Make = MakeLogging;
  app.Start("Test");
  EXPECT_STREQ(app.Name, "Test");
  ASSERT_NE(app.MainWindow, nullptr);
  EXPECT_EQ(app.Status, 0);
  EXPECT_TRUE(IsWindowVisible(app.MainWindow->Handle));
  EXPECT_EQ(GetActiveWindow(), app.MainWindow->Handle);
  SetScript({});
  std::vector<ScriptEvent> events;
  std::string error;
  ASSERT_TRUE(ParseScript("key:X alt:F4", events, error));
  SetScript(events);
  app.Run();
  EXPECT_EQ(app.MainWindow, nullptr);
  EXPECT_EQ(app.Status, 0);
  // X arrives as key 58 and character 78, a lower-case x, because no Shift is held. Alt+F4 turns
  // into WM_SYSCOMMAND F060 (SC_CLOSE), then WM_CLOSE. Teardown follows at once, so no key-up of
  // F4 or Alt is logged.
  EXPECT_EQ(Log, (Strings{"MakeMainWindow", "WM_CREATE 0", "PrepareWindow hidden", "WM_SETFOCUS 0",
                          "WM_PAINT 0", "PaintWindow", "KeyDown 58", "WM_CHAR 78", "WM_KEYUP 58",
                          "WM_SYSKEYDOWN 12", "WM_SYSKEYDOWN 73", "WM_SYSCOMMAND F060",
                          "WM_CLOSE 0", "ConfirmClose", "Teardown(true)", "WM_DESTROY 0",
                          "Destroyed"}));
}

TEST_F(ApplicationTest, AMissingOrFailedMainWindowIsReportedNotRun) {
  struct Case {
    WindowObject* (*Make)(Strings&);
    int Status;
  };
  for (const Case& c : {Case{nullptr, EM_INVALIDMAINWINDOW}, Case{MakeBroken, EM_INVALIDWINDOW}}) {
    Strings log;
    TestApp app(log);
    app.Make = c.Make;
    app.Start("Test");
    EXPECT_EQ(app.Status, c.Status);
    // MakeBroken does return an object, yet Start must not leave it in MainWindow; its status
    // alone survives, in the application.
    EXPECT_EQ(app.MainWindow, nullptr);
    testing::internal::CaptureStderr();
    app.Run();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Application Error: Error code = " + std::to_string(c.Status) + ". Continue?\n");
  }
}

TEST_F(ApplicationTest, RunDialogDisablesTheOwnerAndReturnsTheEndCode) {
  TestApp app(Log);
  app.Make = MakeLogging;
  app.Start("Test");
  WindowObject* owner = app.MainWindow;
  Strings dialogLog;
  auto* dialog = new EndingDialog(dialogLog, owner);
  std::vector<ScriptEvent> events;
  std::string error;
  ASSERT_TRUE(ParseScript("key:A key:Enter", events, error));
  SetScript(events);
  EXPECT_EQ(app.RunDialog(dialog), 7);
  // The test never deletes the dialog: RunDialog has released it by the time it returns.
  EXPECT_FALSE(IsWindowObjectAlive(dialog));
  EXPECT_TRUE(IsWindowEnabled(owner->Handle));
  EXPECT_EQ(GetActiveWindow(), owner->Handle);
  EXPECT_EQ(app.ActiveDialog, nullptr);
  Strings keys;
  for (const std::string& line : dialogLog) {
    // Searching backwards from position 0 matches only at the start of the line, so this keeps
    // just the lines Key wrote, one for A and one for Enter.
    if (line.rfind("owner", 0) == 0) keys.push_back(line);
  }
  EXPECT_EQ(keys, (Strings{"owner disabled", "owner disabled"}));
  // Run is not called in this test, so nothing else would close the main window.
  owner->Teardown(true);
}

TEST_F(ApplicationTest, ATerminateRequestEndsTheModalLoopFirstThenTheProgram) {
  TestApp app(Log);
  app.Make = MakeLogging;
  app.Start("Test");
  Strings dialogLog;
  auto* dialog = new EndingDialog(dialogLog, app.MainWindow);
  InputTerminateRequest();
  // No key is played, so the 7 of EndDialog cannot occur; the request made beforehand ends the
  // loop with IDCANCEL.
  EXPECT_EQ(app.RunDialog(dialog), IDCANCEL);
  EXPECT_NE(app.MainWindow, nullptr) << "the main window outlives the modal loop";
  app.Run();
  EXPECT_EQ(app.MainWindow, nullptr);
}

TEST_F(ApplicationTest, PreTranslateShowsMessagesToTheDialogHook) {
  // The hook is a plain function without captures, so the count must be static; it is set to 0
  // apart from its definition so that a repeated run starts afresh.
  static int seen;
  seen = 0;
  SetDialogMessageHook([](WindowObject*, MSG* msg) {
    ++seen;
    return msg->message == WM_KEYDOWN;
  });
  Application app;
  LoggingWindow dialog(Log);
  MSG key{};
  key.message = WM_KEYDOWN;
  EXPECT_FALSE(app.PreTranslate(key)) << "no active dialog";
  app.SetActiveDialog(&dialog);
  EXPECT_TRUE(app.PreTranslate(key));
  key.message = WM_KEYUP;
  EXPECT_FALSE(app.PreTranslate(key));
  // PreTranslate ran three times, but the call without an active dialog never reached the hook.
  EXPECT_EQ(seen, 2);
  SetDialogMessageHook(nullptr);
}

}  // namespace
