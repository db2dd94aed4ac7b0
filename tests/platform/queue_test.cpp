// The message queue: the order of its sources, the quit rule, paint as the
// lowest priority, the translation of keys, and the exact timing of
// scripted events against idle moments.
#include <gtest/gtest.h>

#include "platform/framework/input.h"
#include "platform/services/services.h"
#include "tests/platform/framework_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_file.h"
#include "platform/framework/cursor.h"

namespace {

// Each test puts messages into the queue by direct posts, by the Input calls or by a script given
// to Play, then reads them back and compares their order and text. What the queue delivers is
// checked in the messages read, and what the window then does with them in Log. SetUp ends with
// one shown window, nothing left to paint and an empty Log, so a test sees only what it causes
// itself. Script events take effect while the queue is read, so Play alone changes nothing a test
// can see until it peeks or drains.
class QueueTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    window = new LoggingWindow(Log);
    ASSERT_TRUE(window->Create());
    window->Show(SW_SHOWNORMAL);  // active, with the focus: keys go to it
    // A paint is reported again until the window is valid, so a loop that peeks without
    // dispatching would never find the queue empty if one were left over from the showing.
    ValidateWindow(window->Handle);
    Log.clear();
  }
  void TearDown() override {
    // Some tests have already closed the window by now, so its pointer is asked about before it is
    // used.
    if (IsWindowObjectAlive(window)) window->Teardown(true);
    FrameworkTest::TearDown();
  }
  void Play(const char* script) {
    std::vector<ScriptEvent> events;
    std::string error;
    // A failed ASSERT returns from Play alone: the script is then not set, and the calling test
    // runs on without it.
    ASSERT_TRUE(ParseScript(script, events, error)) << error;
    SetScript(events);
  }
  // The messages read before the first idle moment, and how many idle
  // moments pass before the next message arrives.
  int IdleMomentsBeforeNextMessage(MSG& msg, int limit = 100000) {
    // Each empty peek counts as one idle moment, and the message that ends the loop is left in
    // msg. If none comes, the count stops at limit + 1, so a lost message fails the comparison
    // instead of hanging the test.
    int idle = 0;
    while (!PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE)) {
      if (++idle > limit) break;
    }
    return idle;
  }

  LoggingWindow* window = nullptr;
};

// The calls are made in nearly the reverse of the order expected: the paint is asked for first and
// must come last, and the posted command overtakes the key that was pressed before it. Numbers in
// the described messages are hexadecimal, so 41 is the A key.
TEST_F(QueueTest, PostedThenInputThenQuitThenPaint) {
  InvalidateWindow(window->Handle);
  InputKeyDown('A', false);
  PostMessage(window->Handle, WM_COMMAND, 5, 0);
  PostQuitMessage(3);
  PostQuitMessage(3);  // posted twice, reported once
  EXPECT_EQ(DrainQueue(), (Strings{"WM_COMMAND 5", "WM_KEYDOWN 41", "WM_QUIT 3", "WM_PAINT 0"}));
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE)) << "the quit message comes only once";
}

TEST_F(QueueTest, PaintIsReportedUntilTheWindowIsValidated) {
  InvalidateWindow(window->Handle);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_PAINT);
  ASSERT_TRUE(PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE)) << "reading does not validate";
  EXPECT_EQ(msg.message, WM_PAINT);
  DispatchMessage(&msg);  // the framework paints, which validates
  EXPECT_EQ(Log, (Strings{"WM_PAINT 0", "PaintWindow"}));
  EXPECT_FALSE(PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, NoRemoveLeavesTheMessageAndFiltersSelect) {
  PostMessage(window->Handle, WM_COMMAND, 1, 0);
  PostMessage(window->Handle, WM_CLOSE, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, HWND{}, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_COMMAND);
  // The filter takes WM_CLOSE out from behind the older WM_COMMAND, which must stay queued for the
  // next unfiltered read.
  ASSERT_TRUE(PeekMessage(&msg, HWND{}, WM_CLOSE, WM_CLOSE, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_CLOSE);
  ASSERT_TRUE(PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_COMMAND);
  PostQuitMessage(0);
  // Being passed over by a window filter must not use the quit message up: the unfiltered peek
  // after this one still finds it.
  EXPECT_FALSE(PeekMessage(&msg, window->Handle, 0, 0, PM_REMOVE))
      << "the quit message belongs to no window";
  EXPECT_TRUE(PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE));
}

// Translation follows each read, and the character must arrive before the key's release although
// the script has already brought that release. A gives 61, a small a, as Shift is up; Alt with X
// gives WM_SYSCHAR 78; F5 gives no character.
TEST_F(QueueTest, CharacterKeysAreTranslated) {
  Play("key:A key:F5 alt:X key:Enter");
  Strings read;
  MSG msg;
  while (PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE)) {
    read.push_back(Describe(msg.message, msg.wParam));
    TranslateMessage(&msg);
  }
  EXPECT_EQ(read, (Strings{"WM_KEYDOWN 41", "WM_CHAR 61", "WM_KEYUP 41",  //
                           "WM_KEYDOWN 74", "WM_KEYUP 74",                 //
                           "WM_SYSKEYDOWN 12", "WM_SYSKEYDOWN 58", "WM_SYSCHAR 78",
                           "WM_SYSKEYUP 58", "WM_SYSKEYUP 12",  //
                           "WM_KEYDOWN D", "WM_CHAR D", "WM_KEYUP D"}));
}

// F10 is a system key even without Alt, so its message alone does not tell whether Alt is held;
// the bit in lParam does. The bit is still set on Alt's own release.
TEST_F(QueueTest, SystemKeysAndTheAltBit) {
  Play("key:F10 key:Alt alt:F4");
  struct Expected {
    UINT Message;
    WPARAM Key;
    bool Alt;
  };
  const Expected expected[] = {
      {WM_SYSKEYDOWN, VK_F10, false}, {WM_SYSKEYUP, VK_F10, false},
      {WM_SYSKEYDOWN, VK_MENU, true}, {WM_SYSKEYUP, VK_MENU, true},
      {WM_SYSKEYDOWN, VK_MENU, true}, {WM_SYSKEYDOWN, VK_F4, true},
      {WM_SYSKEYUP, VK_F4, true},     {WM_SYSKEYUP, VK_MENU, true},
  };
  MSG msg;
  for (const Expected& e : expected) {
    ASSERT_TRUE(PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE));
    EXPECT_EQ(Describe(msg.message, msg.wParam), Describe(e.Message, e.Key));
    EXPECT_EQ((msg.lParam & KF_ALTDOWN_BIT) != 0, e.Alt) << Describe(e.Message, e.Key);
  }
}

TEST_F(QueueTest, WaitCountsIdleMomentsExactly) {
  Play("wait:499 key:F5 key:A");
  MSG msg;
  // The first 499 peeks find nothing and the 500th returns the key.
  EXPECT_EQ(IdleMomentsBeforeNextMessage(msg), 499);
  EXPECT_EQ(Describe(msg.message, msg.wParam), "WM_KEYDOWN 74");
  // The messages an event brings, and the next event, come without an idle
  // moment between them.
  EXPECT_EQ(DrainQueue(), (Strings{"WM_KEYUP 74", "WM_KEYDOWN 41", "WM_KEYUP 41"}));
  EXPECT_FALSE(ScriptPending());
}

// The wait of an event starts only once everything before it has been read. The posted command
// comes first, wait:0 adds no idle moment before A, and wait:1 begins after A's release is read,
// which gives the counts 0, 0, 0, 1.
TEST_F(QueueTest, EventsWaitForAnEmptyQueue) {
  Play("wait:0 key:A wait:1 key:B");
  PostMessage(window->Handle, WM_COMMAND, 9, 0);
  MSG msg;
  ASSERT_EQ(IdleMomentsBeforeNextMessage(msg), 0);
  EXPECT_EQ(Describe(msg.message, msg.wParam), "WM_COMMAND 9");
  ASSERT_EQ(IdleMomentsBeforeNextMessage(msg), 0);
  EXPECT_EQ(Describe(msg.message, msg.wParam), "WM_KEYDOWN 41");
  ASSERT_EQ(IdleMomentsBeforeNextMessage(msg), 0);
  EXPECT_EQ(Describe(msg.message, msg.wParam), "WM_KEYUP 41");
  ASSERT_EQ(IdleMomentsBeforeNextMessage(msg), 1);
  EXPECT_EQ(Describe(msg.message, msg.wParam), "WM_KEYDOWN 42");
}

TEST_F(QueueTest, GetMessageCountsWaitsWithoutBlocking) {
  Play("wait:3 key:B");
  MSG msg;
  // GetMessage has to let the three idle moments pass by itself, since nothing else here would
  // bring the key.
  ASSERT_TRUE(GetMessage(&msg, HWND{}, 0, 0));
  EXPECT_EQ(Describe(msg.message, msg.wParam), "WM_KEYDOWN 42");
}

TEST_F(QueueTest, MovesAndClicksCarryTheCursor) {
  Play("move:30,40 lclick rclick mclick move:5000,7");
  // The number after a button message is the set of buttons held: 1 left, 2 right, 10 hexadecimal
  // for the middle one, and 0 once it is released.
  EXPECT_EQ(DrainQueue(), (Strings{"WM_MOUSEMOVE 0", "WM_LBUTTONDOWN 1", "WM_LBUTTONUP 0",
                                   "WM_RBUTTONDOWN 2", "WM_RBUTTONUP 0", "WM_MBUTTONDOWN 10",
                                   "WM_MBUTTONUP 0", "WM_MOUSEMOVE 0"}));
  EXPECT_EQ(Log.front(), "MouseMoved 30,40");
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 639) << "the cursor stays on the screen";
  EXPECT_EQ(p.y, 7);
}

TEST_F(QueueTest, ClickFindsTheControlOfTheActiveWindow) {
  Strings controlLog;
  auto* control = new LoggingWindow(controlLog, window, "OK");
  control->Attr.X = 40;
  control->Attr.Y = 20;
  control->Attr.W = 30;
  control->Attr.H = 10;
  ASSERT_TRUE(control->Create());
  // The script finds a control by this Id, so it is set before the script is played.
  FindPlatformWindow(control->Handle)->Id = 101;
  ValidateWindow(control->Handle);
  controlLog.clear();
  Play("click:101 click:7");
  // Capturing starts before the drain because the unknown control 7 is reported while the script
  // runs, not when it is parsed.
  testing::internal::CaptureStderr();
  EXPECT_EQ(DrainQueue(), (Strings{"WM_MOUSEMOVE 0", "WM_LBUTTONDOWN 1", "WM_LBUTTONUP 0"}));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "quillfathom: click:7: no such control in the active dialog\n");
  // The click lands in the middle of the control: 30 by 10 gives 15,5 inside it, and with its
  // corner at 40,20 the cursor ends at 55,25.
  EXPECT_EQ(controlLog, (Strings{"MouseMoved 15,5", "WM_LBUTTONDOWN 1", "WM_LBUTTONUP 0"}));
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 55);
  EXPECT_EQ(p.y, 25);
  control->Teardown(true);  // before its log goes
}

TEST_F(QueueTest, ShotWritesTheScreen) {
  TempFolder dir{"quill-platform"};
  const std::string path = dir.File("shot.png");
  Play(("shot:" + path).c_str());
  MSG msg;
  // This peek returns nothing, yet it is what runs the shot; the file can be read only after it.
  EXPECT_FALSE(PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE)) << "a shot brings no message";
  EXPECT_EQ(ReadWholeFile(path).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// A request to terminate goes through the main window's ordinary close, with its question, and the
// quit message follows once that window is gone. The application must have let go of the window
// too, or it would keep a dead pointer.
TEST_F(QueueTest, TerminateRequestClosesTheMainWindowThenQuits) {
  Application app;
  app.MainWindow = window;
  InputTerminateRequest();
  EXPECT_TRUE(InputTerminatePending());
  EXPECT_EQ(DrainQueue(), (Strings{"WM_CLOSE 0", "WM_QUIT 0"}));
  EXPECT_EQ(Log, (Strings{"WM_CLOSE 0", "ConfirmClose", "Teardown(true)", "WM_DESTROY 0",
                          "Destroyed"}));
  EXPECT_FALSE(IsWindowObjectAlive(window));
  EXPECT_EQ(app.MainWindow, nullptr);
}

TEST_F(QueueTest, ADisplayChangeTellsTheMainWindowTheScreensSize) {
  InputDisplayChanged();
  EXPECT_EQ(DrainQueue(), Strings{}) << "no main window, nobody to tell";
  Application app;
  app.MainWindow = window;
  SetScreenSize(2080, 800);
  InputDisplayChanged();
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_DISPLAYCHANGE);
  EXPECT_EQ(msg.hwnd, window->Handle);
  // The width is in the low 16 bits and the height in the high ones: 800 * 65536 + 2080 =
  // 52430880.
  EXPECT_EQ(msg.lParam, 2080 | 800 << 16);
  EXPECT_FALSE(PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE)) << "posted once, no input with it";
}

// With the script used up, the loop is ended by closing the main window. The paint comes before
// the key because script events wait for an empty queue, and dispatching it validates the window,
// without which the key would never come. WM_QUIT is not in the list, as GetMessage returns false
// for it.
TEST_F(QueueTest, AnExhaustedHeadlessScriptEndsAGetMessageLoop) {
  Application app;
  app.MainWindow = window;
  InvalidateWindow(window->Handle);
  Play("key:A");
  Strings read;
  MSG msg;
  while (GetMessage(&msg, HWND{}, 0, 0)) {
    read.push_back(Describe(msg.message, msg.wParam));
    DispatchMessage(&msg);
  }
  EXPECT_EQ(read, (Strings{"WM_PAINT 0", "WM_KEYDOWN 41", "WM_KEYUP 41", "WM_CLOSE 0"}));
  EXPECT_FALSE(IsWindowObjectAlive(window));
}

TEST_F(QueueTest, MessagesOfADestroyedWindowAreDropped) {
  PostMessage(window->Handle, WM_COMMAND, 1, 0);
  // The handle is kept from before the teardown, to address the window after it is gone.
  const HWND stale = window->Handle;
  window->Teardown(false);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, stale);
  // Teardown writes to the log as well; clearing it leaves only what the stale handle might cause.
  Log.clear();
  EXPECT_EQ(DispatchMessage(&msg), 0);
  EXPECT_EQ(SendMessage(stale, WM_CLOSE, 0, 0), 0);
  EXPECT_TRUE(Log.empty());
  EXPECT_FALSE(PostMessage(stale, WM_CLOSE, 0, 0));
}

}  // namespace
