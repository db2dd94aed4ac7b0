// Window objects: class registration, creation order, dispatch by number
// with the default road for the rest, the close path, and a teardown that
// may run twice.
#include <gtest/gtest.h>

#include "platform/framework/display_host.h"
#include "platform/framework/input.h"
#include "platform/services/services.h"
#include "tests/platform/framework_fixture.h"

namespace {

// Supplies its own class name and changes the attributes offered, logging the call so that a test
// can count how often the class is described.
class ClassDescribingWindow : public LoggingWindow {
 public:
  using LoggingWindow::LoggingWindow;
  const char* ClassName() const override { return "DescribedClass"; }
  // The attributes arrive filled with defaults, among them the arrow cursor. What is not touched
  // here stays, as the test sees from the Style.
  void DescribeClass(WindowClassAttributes& attributes) override {
    Log.push_back(std::string("DescribeClass ") + (attributes.Cursor ? "arrow" : "none"));
    attributes.Icon = HCURSOR{};
    attributes.Background = GetStockObject(BLACK_BRUSH);
  }
};

using WindowTest = FrameworkTest;

// The second window has the same class name, so its creation logs no DescribeClass. PrepareWindow
// runs within Create while the window is still hidden, and the focus comes only with Show, which
// the second window never gets.
TEST_F(WindowTest, ClassIsDescribedOnceAndPreparationPrecedesShowing) {
  auto* first = new ClassDescribingWindow(Log);
  ASSERT_TRUE(first->Create());
  first->Show(SW_SHOWNORMAL);
  auto* second = new ClassDescribingWindow(Log);
  ASSERT_TRUE(second->Create());
  EXPECT_EQ(Log, (Strings{"DescribeClass arrow", "WM_CREATE 0", "PrepareWindow hidden",
                          "WM_SETFOCUS 0", "WM_CREATE 0", "PrepareWindow hidden"}));
  // The lookup ignores letter case: the class was registered as "DescribedClass".
  const WindowClassAttributes* attributes = FindWindowClass("describedclass");
  ASSERT_NE(attributes, nullptr);
  EXPECT_EQ(attributes->Style, CS_HREDRAW | CS_VREDRAW);
  EXPECT_EQ(attributes->Background, GetStockObject(BLACK_BRUSH));
  EXPECT_FALSE(attributes->Icon);
  first->Teardown(true);
  second->Teardown(true);
}

// Create alone does not make a window visible. The width of 640 is that of the whole test screen.
TEST_F(WindowTest, DefaultAttributesOfATopLevelWindow) {
  WindowObject window(nullptr, "Title");
  EXPECT_STREQ(window.Attr.Title, "Title");
  EXPECT_EQ(window.Attr.Style, WS_OVERLAPPEDWINDOW);
  EXPECT_EQ(window.Attr.ExStyle, 0u);
  ASSERT_TRUE(window.Create());
  RECT r;
  GetWindowRect(window.Handle, &r);
  EXPECT_EQ(r.right - r.left, 640) << "a window left to the defaults covers the screen";
  EXPECT_FALSE(IsWindowVisible(window.Handle));
}

// Numbers in the log are hexadecimal: VK_F5 is 74 and VK_F10 is 79. Messages with a handler of
// their own log its name, such as KeyDown, and the others log the message name before the default
// handling.
TEST_F(WindowTest, MessagesGoByNumberTheRestToTheDefault) {
  auto* window = new LoggingWindow(Log);
  ASSERT_TRUE(window->Create());
  Log.clear();
  SendMessage(window->Handle, WM_KEYDOWN, VK_F5, 0);
  SendMessage(window->Handle, WM_MOUSEMOVE, 0, MAKELPARAM(3, 4));
  SendMessage(window->Handle, WM_SYSKEYDOWN, VK_F10, 0);  // default: nothing
  // With the agreement withheld, WM_CLOSE gets as far as ConfirmClose and stops there, so neither
  // a teardown nor WM_DESTROY follows in the log.
  window->AgreeToClose = false;
  SendMessage(window->Handle, WM_CLOSE, 0, 0);  // default: CloseWindow
  EXPECT_EQ(Log, (Strings{"KeyDown 74", "MouseMoved 3,4", "WM_SYSKEYDOWN 79", "WM_CLOSE 0",
                          "ConfirmClose"}));
  EXPECT_TRUE(IsWindow(window->Handle)) << "a refused close keeps the window";
  window->Teardown(true);
}

// Follows the whole close path: Alt is 12 and F4 is 73 in hexadecimal, and the default handling
// turns the key into WM_SYSCOMMAND F060, SC_CLOSE, which leads to WM_CLOSE. The second F4 appears
// in the queue's list but not in the window's log, and only one WM_QUIT is posted.
TEST_F(WindowTest, AltF4ClosesTheWindowOnce) {
  Application app;
  auto* window = new LoggingWindow(Log);
  app.MainWindow = window;
  ASSERT_TRUE(window->Create());
  window->Show(SW_SHOWNORMAL);
  // Showing the window leaves it in need of painting; validating it keeps WM_PAINT out of the
  // messages compared below.
  ValidateWindow(window->Handle);
  Log.clear();
  InputKeyDown(VK_MENU, true);
  InputKeyDown(VK_F4, true);
  InputKeyUp(VK_F4, true);
  InputKeyDown(VK_F4, true);  // a second Alt+F4 finds no window
  EXPECT_EQ(DrainQueue(), (Strings{"WM_SYSKEYDOWN 12", "WM_SYSKEYDOWN 73", "WM_SYSKEYUP 73",
                                   "WM_SYSKEYDOWN 73", "WM_QUIT 0"}));
  EXPECT_EQ(Log, (Strings{"WM_SYSKEYDOWN 12", "WM_SYSKEYDOWN 73", "WM_SYSCOMMAND F060",
                          "WM_CLOSE 0", "ConfirmClose", "Teardown(true)", "WM_DESTROY 0",
                          "Destroyed"}));
  EXPECT_EQ(app.MainWindow, nullptr);
}

// The first teardown destroys the window, empties Handle and posts WM_QUIT, as this is the main
// window. The second finds no handle, so only the call itself is logged.
TEST_F(WindowTest, TeardownTwiceIsHarmlessAndQuitsOnce) {
  Application app;
  auto* window = new LoggingWindow(Log);
  app.MainWindow = window;
  ASSERT_TRUE(window->Create());
  Log.clear();
  window->Teardown(false);
  window->Teardown(false);
  EXPECT_EQ(Log, (Strings{"Teardown(false)", "WM_DESTROY 0", "Destroyed", "Teardown(false)"}));
  EXPECT_FALSE(window->Handle);
  EXPECT_EQ(DrainQueue(), (Strings{"WM_QUIT 0"}));
  // This last call also disposes of the object, so the pointer must not be used afterwards; the
  // application's MainWindow is cleared with it, and no second WM_QUIT follows.
  window->Teardown(true);
  EXPECT_EQ(app.MainWindow, nullptr);
  EXPECT_TRUE(DrainQueue().empty());
}

// The child has a log of its own, so it is plain which window got a message. Mouse positions
// arrive relative to the receiver: screen point 105,52 less the child's corner 100,50 gives 5,2.
TEST_F(WindowTest, ChildrenGoFirstAndInputFindsTheWindowUnderTheCursor) {
  LoggingWindow parent(Log);
  ASSERT_TRUE(parent.Create());
  Strings childLog;
  auto* child = new LoggingWindow(childLog, &parent, "Child");
  child->Attr.X = 100;
  child->Attr.Y = 50;
  child->Attr.W = 20;
  child->Attr.H = 10;
  ASSERT_TRUE(child->Create());
  parent.Show(SW_SHOWNORMAL);
  ValidateWindow(parent.Handle);
  ValidateWindow(child->Handle);
  childLog.clear();
  RECT r;
  GetWindowRect(child->Handle, &r);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.bottom, 60);
  InputMouseMove(105, 52);
  InputMouseMove(5, 5);
  DrainQueue();
  EXPECT_EQ(childLog, (Strings{"MouseMoved 5,2"}));
  EXPECT_EQ(Log.back(), "MouseMoved 5,5");

  // Only the parent is disabled, yet the point tried next lies over the child: disabling a parent
  // cuts its children off from input too.
  EnableWindow(parent.Handle, FALSE);
  childLog.clear();
  InputMouseMove(106, 52);
  EXPECT_TRUE(DrainQueue().empty()) << "a disabled window gets no input";

  Log.clear();
  // The parent's teardown destroys the child's window but not the child object, so no Teardown
  // shows in the child's log and the object is still deleted by hand below.
  parent.Teardown(false);
  EXPECT_EQ(childLog, (Strings{"WM_DESTROY 0", "Destroyed"}));
  EXPECT_EQ(Log, (Strings{"Teardown(false)", "WM_DESTROY 0", "Destroyed"}));
  delete child;
}

// The parent object exists but has no window, so the child has nothing to be created in. The
// failure is kept in Status and the handle stays empty.
TEST_F(WindowTest, ACreateThatFailsLeavesNoWindow) {
  WindowObject parent(nullptr, "Never created");
  WindowObject child(&parent, "Child");
  EXPECT_FALSE(child.Create());
  EXPECT_EQ(child.Status, EM_INVALIDWINDOW);
  EXPECT_FALSE(child.Handle);
}

TEST_F(WindowTest, DeletingAnObjectDropsItsWindow) {
  auto* window = new LoggingWindow(Log);
  ASSERT_TRUE(window->Create());
  // The handle is copied first because the object that holds it is gone after the delete; both
  // lookups must then find nothing.
  const HWND hwnd = window->Handle;
  delete window;
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(WindowObjectOf(hwnd), nullptr);
}

}  // namespace

// A backend learns of the windows and closes them through the host only: a
// disabled window (a dialog under a modal one) takes no close request.
TEST_F(WindowTest, TheDisplayHostShowsTheWindowsAndClosesOnlyEnabledOnes) {
  // One description serves both windows, with only the title changed between the calls. The popup
  // and caption styles are what the host is expected to report as a dialog.
  PlatformWindow description;
  description.Style = WS_POPUP | WS_CAPTION;
  description.Rect = RECT{10, 10, 110, 60};
  description.Title = "lower";
  const HWND lower = CreatePlatformWindow(description);
  description.Title = "upper";
  const HWND upper = CreatePlatformWindow(description);
  ShowWindow(lower, SW_SHOW);
  ShowWindow(upper, SW_SHOW);
  EnableWindow(lower, FALSE);

  DisplayHost& host = FrameworkDisplayHost();
  const std::vector<TopLevelWindowInfo> shown = host.ShownWindows();
  ASSERT_EQ(shown.size(), 2u);
  // The list runs from the top down: "upper" was shown last and so comes first, and the disabled
  // "lower" is listed as well.
  EXPECT_EQ(shown[0].Title, "upper");
  EXPECT_TRUE(shown[0].IsDialog);
  EXPECT_FALSE(shown[1].Enabled);

  // A close request is put in the window's queue as WM_CLOSE, so a peek for that message alone
  // shows whether one was made: none for the disabled window, one for the enabled.
  host.CloseShownWindow(lower);
  MSG msg{};
  EXPECT_FALSE(PeekMessage(&msg, lower, WM_CLOSE, WM_CLOSE, PM_REMOVE));
  host.CloseShownWindow(upper);
  ASSERT_TRUE(PeekMessage(&msg, upper, WM_CLOSE, WM_CLOSE, PM_REMOVE));
}
