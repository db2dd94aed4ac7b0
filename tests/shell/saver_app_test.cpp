// The application object: which main window the command line makes, and
// the saver loop's end rules with real input queued through the platform.
#include "shell/saver_app.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/device/gdi_inspect.h"
#include "platform/platform_state.h"
#include "platform/framework/input.h"
#include "platform/framework/messages.h"
#include "platform/services/services.h"
#include "tests/shell/shell_scratch.h"
#include "shell/saver_window.h"

#if __has_include("config/about_dialog.h")
#include "config/about_dialog.h"
// Decides which of the two configuration mode tests at the end is built.
#define TEST_HAVE_ABOUT_DIALOG 1
#endif

namespace {

// The loop tests start an application whose saver window counts its calls, queue input, run the
// loop to its end and compare the counts. Input queued before Run is met before the first zoom
// step; a test that wants steps first has the window press A itself, since otherwise nothing would
// end the loop. The command line tests run no loop and look only at the window MakeMainWindow
// leaves behind. The counters are globals because the window may be freed before they are read, so
// SetUp has to reset them.
int gTeardowns = 0;
int gZoomSteps = 0;
int gKeyAfterSteps = -1;  // presses A after that many steps

// The saver window with its teardowns and zoom steps counted.
class CountingSaver : public SaverWindow {
 public:
  using SaverWindow::SaverWindow;
  void Teardown(bool releaseObject) override {
    // Counted before the base call, which may free this object; no member may be touched after it.
    ++gTeardowns;
    SaverWindow::Teardown(releaseObject);
  }
  void ZoomStep() override {
    ++gZoomSteps;
    SaverWindow::ZoomStep();
    // Equality presses the key once only, and -1 never matches a count that is at least 1 here.
    // With 3, the third step queues A and the loop takes it before a fourth.
    if (gZoomSteps == gKeyAfterSteps) {
      InputKeyDown('A', false);
      InputKeyUp('A', false);
    }
  }
};

class CountingApp : public SaverApp {
 public:
  void MakeMainWindow() override {
    // Set by hand, so these tests don't depend on the command line.
    SaverMode = kSaverMode;
    MainWindow = new CountingSaver(nullptr, "Quillfathom", StoredSettings());
  }
};

// Colours that change from pixel to pixel however the picture is shrunk, so
// that the first image has detail for the spot finder.
uint32_t Speckles(int x, int y) {
  // The product wraps in 32 bits and the shift keeps its top 24 as the colour: pixel (0, 0) gives
  // 0, its right neighbour 0x1DD1B3.
  return (static_cast<uint32_t>(x * 73 + y * 151) * 2654435761u) >> 8;
}

class SaverLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPlatform();
    SetScreenSize(320, 240);
    // Has to come before Start, because the window notes the cursor position when it is
    // constructed and measures later moves from it.
    InputSetCursorPosition(160, 120);
    // Without a start picture the window's constructor would end the whole test process.
    WriteBytes("Start.bmp", MakeBmp(450, 400, Speckles));
    scratch_.SetSide("50");
    gTeardowns = 0;
    gZoomSteps = 0;
    gKeyAfterSteps = -1;
    app_.Start("Quillfathom");
    ASSERT_EQ(app_.Status, 0);
    // Stops the test here if no window was made, since running the loop would then prove nothing.
    ASSERT_TRUE(app_.MainWindow && app_.MainWindow->Handle);
  }
  // Runs the loop to its end; true when nothing of the saver is left.
  bool RunToEnd() {
    app_.Run();
    // Has to come before the count, as a window still alive may hold contexts and the palette.
    app_.ReleaseMainWindow();
    return CountLiveObjects().contexts == 0 && CountLiveObjects().palettes == 0;
  }

  // Declared before the application, so it outlives it and the scratch directories are still there
  // when the application is destroyed.
  ScratchEnvironment scratch_;
  CountingApp app_;
};

TEST_F(SaverLoopTest, ClickThenKeyTearsDownOnce) {
  InputButtonDown(MouseButton::Left);
  InputButtonUp(MouseButton::Left);
  // Still queued when the click ends the saver; a second teardown would show in the count.
  InputKeyDown('A', false);
  InputKeyUp('A', false);
  EXPECT_TRUE(RunToEnd());
  EXPECT_EQ(gTeardowns, 1);
  EXPECT_EQ(gZoomSteps, 0) << "no zoom step after the end trigger";
  EXPECT_EQ(app_.Status, 0);
}

TEST_F(SaverLoopTest, RightClickEndsAsWell) {
  InputButtonDown(MouseButton::Right);
  EXPECT_TRUE(RunToEnd());
  EXPECT_EQ(gTeardowns, 1);
}

TEST_F(SaverLoopTest, F5MiddleButtonAndSystemKeysLetItZoomOn) {
  InputKeyDown(VK_F5, false);
  InputKeyUp(VK_F5, false);
  InputButtonDown(MouseButton::Middle);
  InputButtonUp(MouseButton::Middle);
  // Alt and F10 arrive as system key messages, which don't end the saver.
  InputKeyDown(VK_MENU, false);
  InputKeyUp(VK_MENU, false);
  InputKeyDown(VK_F10, false);
  InputKeyUp(VK_F10, false);
  // None of the input above ends the loop, so this key has to.
  gKeyAfterSteps = 3;
  EXPECT_TRUE(RunToEnd());
  EXPECT_EQ(gZoomSteps, 3);
  EXPECT_EQ(gTeardowns, 1);
}

TEST_F(SaverLoopTest, MouseMoveEndsAndQueuedInputDoesNothingMore) {
  // 7 pixels down from the start at (160, 120), over the slack of 5. The click and the Shift key
  // behind it would each end the saver on their own.
  InputMouseMove(160, 127);
  InputButtonDown(MouseButton::Left);
  InputKeyDown(VK_SHIFT, false);
  EXPECT_TRUE(RunToEnd());
  EXPECT_EQ(gTeardowns, 1);
  EXPECT_EQ(app_.MainWindow, nullptr) << "MouseMoved frees the window";
  EXPECT_EQ(gZoomSteps, 0);
}

TEST_F(SaverLoopTest, SmallMovesDoNotEnd) {
  InputMouseMove(165, 125);
  // 10 pixels from the previous position but only 5 from the start on each axis: the distance
  // counts from the start, not from the last move.
  InputMouseMove(155, 115);
  gKeyAfterSteps = 2;
  EXPECT_TRUE(RunToEnd());
  EXPECT_EQ(gZoomSteps, 2);
  EXPECT_EQ(gTeardowns, 1);
}

TEST_F(SaverLoopTest, AltF4ClosesThroughTheFramework) {
  // With Alt held this is a system key, which the saver's own end rule ignores; the close comes
  // from the framework.
  InputKeyDown(VK_F4, true);
  InputKeyUp(VK_F4, true);
  EXPECT_TRUE(RunToEnd());
  EXPECT_EQ(gTeardowns, 1);
  EXPECT_EQ(gZoomSteps, 0);
}

// MakeMainWindow with the real command line.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPlatform();
    SetScreenSize(320, 240);
    // Constructing the saver window needs this file, even though no loop runs.
    WriteBytes("Start.bmp", MakeBmp(450, 400, Speckles));
  }
  ScratchEnvironment scratch_;
};

TEST_F(MainWindowTest, SaverModeMakesTheSaverWindow) {
  // Arguments without the program name. The last two begin like the configuration switch but go on
  // without a blank, so they don't count as it.
  const std::vector<std::string> saverLines[] = {{}, {"/s"}, {"-x"}, {"/c:123"}, {"/config"}};
  for (const auto& line : saverLines) {
    SetCommandLineArguments(line);
    SaverApp app;
    app.MakeMainWindow();
    EXPECT_EQ(app.SaverMode, SaverApp::kSaverMode);
    auto* saver = dynamic_cast<SaverWindow*>(app.MainWindow);
    ASSERT_NE(saver, nullptr);
    EXPECT_STREQ(saver->Attr.Title, "Quillfathom");
    EXPECT_EQ(saver->Parent, nullptr);
    // Frees the window in each round, before the next one is made.
    saver->Teardown(true);
  }
}

#ifdef TEST_HAVE_ABOUT_DIALOG
TEST_F(MainWindowTest, ConfigurationModeMakesTheAboutBox) {
  // Either switch character and either case will do, and further arguments are ignored.
  const std::vector<std::string> configurationLines[] = {{"/c"}, {"-C"}, {"/C", "extra"}};
  for (const auto& line : configurationLines) {
    SetCommandLineArguments(line);
    SaverApp app;
    app.MakeMainWindow();
    EXPECT_EQ(app.SaverMode, SaverApp::kConfigurationMode);
    EXPECT_NE(dynamic_cast<AboutDialog*>(app.MainWindow), nullptr);
    app.ReleaseMainWindow();
  }
}
#else
TEST_F(MainWindowTest, ConfigurationModeEndsWithoutTheAboutBox) {
  SetCommandLineArguments({"/c"});
  // MakeMainWindow has to end the process itself with code 0; if it returned, the exit with 7
  // would fail the test.
  EXPECT_EXIT(
      {
        SaverApp app;
        app.MakeMainWindow();
        std::exit(7);
      },
      ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
