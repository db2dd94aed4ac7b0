// The dialog keyboard and mouse: where the focus goes, which radio button
// ends up checked, and which command a key or click sends.
#include <gtest/gtest.h>

#include "platform/dialogs/dialog_paint.h"
#include "platform/framework/input.h"
#include "tests/config/config_fixture.h"
#include "platform/framework/cursor.h"

namespace {

// Feeds simulated keys and mouse actions to the About and Size dialogs and compares the focus, the
// checked sides and the commands that result. KeyCase rows drive one parameterised test of the
// Size dialog's keys; the separate tests after it cover opening focus, About's keys, clicks and
// caption drags. Input waits in a queue until Pump handles it and returns the commands sent, so a
// state is read only after a Pump. Where a test sets the screen size, it does so before the
// dialogs open, because the height decides which sides are enabled.
struct KeyCase {
  const char* Name;
  // With 768 lines the sides 800 and 1000 are disabled, so Tab or Down from 100 lands on 600; with
  // 1024 lines it lands on 1000.
  int ScreenHeight;
  int Focus;  // the control focused before the key
  // A virtual-key code; for digits and capital letters this equals the character, so '8' and 'F'
  // can stand here directly.
  WPARAM Key;
  bool Shift;
  bool Alt;
  int ExpectFocus;
  int ExpectCommand;  // 0: none
  // 600 is also the starting choice, so a row that expects 600 with command 0 says that the key
  // left the choice alone.
  int ExpectChecked;  // the one checked radio button afterwards; 0: none
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.Name; }

// The stored side is 600 (the default) in every row.
constexpr KeyCase kSizeKeys[] = {
    {"TabToNextRadio", 1024, 100, VK_TAB, false, false, 1000, 0, 600},
    {"TabSkipsDisabledSides", 768, 100, VK_TAB, false, false, 600, 0, 600},
    {"TabFromLastRadioToOk", 1024, 400, VK_TAB, false, false, 1, 0, 600},
    {"TabWrapsToFirst", 1024, 2, VK_TAB, false, false, 100, 0, 600},
    {"ShiftTabWrapsToLast", 1024, 100, VK_TAB, true, false, 2, 0, 600},
    {"ShiftTabBack", 1024, 1, VK_TAB, true, false, 400, 0, 600},
    {"DownMovesAndChooses", 1024, 100, VK_DOWN, false, false, 1000, 1000, 1000},
    {"DownSkipsDisabled", 768, 100, VK_DOWN, false, false, 600, 600, 600},
    {"DownWrapsInGroup", 1024, 400, VK_DOWN, false, false, 100, 100, 100},
    {"UpWrapsInGroup", 1024, 100, VK_UP, false, false, 400, 400, 400},
    {"RightLikeDown", 1024, 800, VK_RIGHT, false, false, 600, 600, 600},
    {"ArrowStaysAmongButtons", 1024, 1, VK_DOWN, false, false, 2, 0, 600},
    {"EnterOnRadioPressesOk", 1024, 100, VK_RETURN, false, false, 100, 1, 600},
    {"EnterOnCancelPressesCancel", 1024, 2, VK_RETURN, false, false, 2, 2, 600},
    {"EscapeCancels", 1024, 800, VK_ESCAPE, false, false, 800, 2, 600},
    {"SpaceChoosesFocusedRadio", 1024, 100, VK_SPACE, false, false, 100, 100, 100},
    {"SpacePressesFocusedButton", 1024, 1, VK_SPACE, false, false, 1, 1, 600},
    {"MnemonicDigit", 1024, 100, '8', false, false, 800, 800, 800},
    {"MnemonicLetter", 1024, 1, 'F', false, false, 100, 100, 100},
    {"MnemonicWithAlt", 1024, 100, 'C', false, true, 2, 2, 600},
    {"MnemonicOfDisabledSideIgnored", 768, 100, '8', false, false, 100, 0, 600},
    {"UnknownLetterIgnored", 1024, 100, 'Q', false, false, 100, 0, 600},
};

// ConfigTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SizeKeys : public ConfigTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SizeKeys, MoveFocusCheckAndCommand) {
  const KeyCase& c = GetParam();
  SetScreenSize(1280, c.ScreenHeight);
  DialogPair dialogs;
  SizeDialog* size = dialogs.OpenSize();
  // Drains what opening the dialogs queued, so that the list collected after the key holds that
  // key's commands alone.
  Pump();
  ASSERT_EQ(CheckedSides(size->Handle), std::vector<int>{600});
  // Moving the focus by call does not choose a radio button: in TabToNextRadio the focus is put on
  // 100, yet 600 is still the checked side at the end.
  SetFocus(GetDlgItem(size->Handle, c.Focus));
  ASSERT_EQ(FocusedId(*size), c.Focus);

  // Modifiers go down before the key and come up after it, in reverse order, so the key is handled
  // while they are held. For MnemonicWithAlt the order is Alt down, C down, C up, Alt up.
  if (c.Shift) InputKeyDown(VK_SHIFT, false);
  if (c.Alt) InputKeyDown(VK_MENU, true);
  InputKeyDown(c.Key, c.Alt);
  InputKeyUp(c.Key, c.Alt);
  if (c.Alt) InputKeyUp(VK_MENU, true);
  if (c.Shift) InputKeyUp(VK_SHIFT, false);
  const std::vector<int> commands = Pump();

  EXPECT_EQ(FocusedId(*size), c.ExpectFocus);
  // The whole list is compared, so a command sent twice fails as surely as a missing one.
  EXPECT_EQ(commands, c.ExpectCommand ? std::vector<int>{c.ExpectCommand} : std::vector<int>{});
  // CheckedSides lists each checked side, so a one-element match also proves that the former
  // choice was cleared.
  EXPECT_EQ(CheckedSides(size->Handle),
            c.ExpectChecked ? std::vector<int>{c.ExpectChecked} : std::vector<int>{});
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Table, SizeKeys, ::testing::ValuesIn(kSizeKeys),
                         [](const auto& entry) { return std::string(entry.param.Name); });

TEST_F(ConfigTest, TheFirstTabStopHasTheFocusWhenADialogOpens) {
  DialogPair dialogs;
  Pump();
  EXPECT_EQ(FocusedId(*dialogs.About), 1);
  SizeDialog* size = dialogs.OpenSize();
  Pump();
  // The group box 101 precedes 100 in the template but takes no focus, and the checked button 600
  // is not preferred either.
  EXPECT_EQ(FocusedId(*size), 100);
}

TEST_F(ConfigTest, AboutBoxKeys) {
  DialogPair dialogs;
  Pump();
  InputKeyDown(VK_TAB, false);
  Pump();
  EXPECT_EQ(FocusedId(*dialogs.About), 101);
  InputKeyDown(VK_TAB, false);
  Pump();
  EXPECT_EQ(FocusedId(*dialogs.About), 1) << "the statics are no tab stops";
  // The mnemonic moves the focus as well as pressing the button, which sets up the Enter that
  // follows: it must send 101, not 1.
  InputKeyDown('S', false);
  EXPECT_EQ(Pump(), std::vector<int>{101});
  EXPECT_EQ(FocusedId(*dialogs.About), 101);
  InputKeyDown(VK_RETURN, false);
  EXPECT_EQ(Pump(), std::vector<int>{101}) << "the focused push button is the default one";
  // With the focus back on 1, the 2 that Escape sends cannot come from the focused button.
  SetFocus(GetDlgItem(dialogs.About->Handle, 1));
  InputKeyDown(VK_ESCAPE, false);
  EXPECT_EQ(Pump(), std::vector<int>{2});
}

TEST_F(ConfigTest, MouseChoosesOneRadioButtonAndPressesButtonsOnRelease) {
  SetScreenSize(1280, 1024);
  DialogPair dialogs;
  SizeDialog* size = dialogs.OpenSize();
  Pump();
  const auto centre = [&](int id) {
    const RECT r = size->ControlWithId(id)->ScreenRect();
    // The casts are needed because braces refuse to narrow the int sums; screen coordinates here
    // stay far below the 16-bit limit.
    return POINT{static_cast<int16_t>((r.left + r.right) / 2),
                 static_cast<int16_t>((r.top + r.bottom) / 2)};
  };
  const auto click = [&](POINT p) {
    InputMouseMove(p.x, p.y);
    InputButtonDown(MouseButton::Left);
    InputButtonUp(MouseButton::Left);
    return Pump();
  };

  EXPECT_EQ(click(centre(1000)), std::vector<int>{1000});
  EXPECT_EQ(CheckedSides(size->Handle), std::vector<int>{1000});
  EXPECT_EQ(FocusedId(*size), 1000);
  EXPECT_EQ(click(centre(100)), std::vector<int>{100});
  EXPECT_EQ(CheckedSides(size->Handle), std::vector<int>{100});

  // Pressed on OK, released outside it: nothing.
  const POINT ok = centre(1);
  InputMouseMove(ok.x, ok.y);
  InputButtonDown(MouseButton::Left);
  // The press is handled on its own, so that the button can be seen pushed before the release
  // arrives.
  Pump();
  EXPECT_TRUE(size->ControlWithId(1)->Pushed);
  const RECT group = size->ControlWithId(101)->ScreenRect();
  // A point just inside the group box's lower left corner, away from the OK button.
  InputMouseMove(group.left + 2, group.bottom - 3);
  InputButtonUp(MouseButton::Left);
  EXPECT_EQ(Pump(), std::vector<int>{});
  EXPECT_FALSE(size->ControlWithId(1)->Pushed);

  EXPECT_EQ(click(centre(2)), std::vector<int>{2});

  // The caption's close box asks for the system menu's Close.
  const RECT window = size->WindowRect();
  // The box is measured from the window's own corner, hence the window's left and top are added to
  // reach screen coordinates. The system command comes back negated, which keeps it apart from the
  // positive ids of the buttons.
  const RECT box = CaptionCloseBox(window.right - window.left, size->Units());
  EXPECT_EQ(click(POINT{static_cast<int16_t>(window.left + (box.left + box.right) / 2),
                        static_cast<int16_t>(window.top + (box.top + box.bottom) / 2)}),
            std::vector<int>{-static_cast<int>(SC_CLOSE)});
}

TEST_F(ConfigTest, ADisabledRadioButtonTakesNoClick) {
  DialogPair dialogs;  // 768 lines: 800 and 1000 stay disabled
  SizeDialog* size = dialogs.OpenSize();
  Pump();
  const RECT r = size->ControlWithId(800)->ScreenRect();
  InputMouseMove((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  InputButtonDown(MouseButton::Left);
  InputButtonUp(MouseButton::Left);
  EXPECT_EQ(Pump(), std::vector<int>{});
  EXPECT_EQ(CheckedSides(size->Handle), std::vector<int>{600});
}

}  // namespace

namespace {

// A copy is needed because later drawing changes the screen's pixels in place. Rows follow one
// another, so pixel (x, y) is at y * width + x.
std::vector<uint32_t> ScreenCopy() {
  const uint32_t* pixels = ScreenPixels();
  return std::vector<uint32_t>(pixels, pixels + ScreenPixelWidth() * ScreenPixelHeight());
}

// Pairs can be compared and printed by gtest directly, and leave the size out of the comparison.
std::pair<int, int> Corner(const RECT& r) { return {r.left, r.top}; }

TEST_F(ConfigTest, DraggingTheCaptionMovesTheDialogWithItsControls) {
  SetScreenSize(1280, 1024);
  DialogPair dialogs;
  SizeDialog* size = dialogs.OpenSize();
  Pump();
  const std::vector<uint32_t> before = ScreenCopy();
  const RECT start = size->WindowRect();
  const RECT bar = CaptionBar(start.right - start.left, size->Units());
  // On the caption's text, left of the close box.
  const POINT grip{static_cast<int16_t>(start.left + bar.left + 10),
                   static_cast<int16_t>(start.top + (bar.top + bar.bottom) / 2)};
  // The input arrives as a hand makes it: the press is handled before the
  // pointer moves on.
  const auto drag = [&](POINT from, int dx, int dy) {
    InputMouseMove(from.x, from.y);
    InputButtonDown(MouseButton::Left);
    std::vector<int> commands = Pump();
    // One jump, far past the dialog's own frame: the capture keeps it.
    InputMouseMove(from.x + dx, from.y + dy);
    InputButtonUp(MouseButton::Left);
    // Commands from the press and from the release are joined, so an empty result covers the whole
    // drag.
    for (int command : Pump()) commands.push_back(command);
    return commands;
  };

  EXPECT_EQ(drag(grip, 400, 300), std::vector<int>{});
  const RECT moved = size->WindowRect();
  EXPECT_EQ(Corner(moved), std::make_pair(start.left + 400, start.top + 300));
  // A capture kept after the release would go on sending the mouse to this dialog.
  EXPECT_EQ(GetCapture(), HWND{});
  // The dialog is drawn at its new place as it was at its old one, and the
  // About box shows again where it was.
  const std::vector<uint32_t> after = ScreenCopy();
  const int width = ScreenPixelWidth();
  int sameFace = 0, changedBehind = 0;
  for (int y = start.top; y < start.bottom; ++y) {
    for (int x = start.left; x < start.right; ++x) {
      // Each comparison adds 0 or 1. The old pixel (x, y) is matched with the new one at (x + 400,
      // y + 300), and the sum must reach the full area, so a single wrong pixel fails.
      sameFace += after[(y + 300) * width + x + 400] == before[y * width + x];
      changedBehind += after[y * width + x] != before[y * width + x];
    }
  }
  const int area = (start.right - start.left) * (start.bottom - start.top);
  EXPECT_EQ(sameFace, area);
  // Half is enough, since what lay behind may happen to have the same colour in places; a dialog
  // image left behind would give far fewer changes.
  EXPECT_GT(changedBehind, area / 2);

  // Its controls went along.
  const RECT side = size->ControlWithId(1000)->ScreenRect();
  InputMouseMove((side.left + side.right) / 2, (side.top + side.bottom) / 2);
  InputButtonDown(MouseButton::Left);
  InputButtonUp(MouseButton::Left);
  EXPECT_EQ(Pump(), std::vector<int>{1000});

  // Back again, by the caption only.
  const RECT face = size->ControlWithId(101)->ScreenRect();
  EXPECT_EQ(drag(POINT{static_cast<int16_t>(face.left + 2), static_cast<int16_t>(face.bottom - 3)},
                 -400, -300),
            std::vector<int>{})
      << "a press on the face drags nothing";
  EXPECT_EQ(Corner(size->WindowRect()), Corner(moved));
  // The grip was taken at the old place, so it is shifted by the same 400 and 300 to meet the
  // caption again.
  drag(POINT{static_cast<int16_t>(grip.x + 400), static_cast<int16_t>(grip.y + 300)}, -400, -300);
  EXPECT_EQ(Corner(size->WindowRect()), Corner(start));
}

TEST_F(ConfigTest, ADraggedDialogStaysOnTheScreenAndADisabledOneStays) {
  SetScreenSize(1280, 1024);
  DialogPair dialogs;
  SizeDialog* size = dialogs.OpenSize();
  Pump();
  const auto dragCaption = [&](const DialogObject& dialog, int dx, int dy) {
    // Read anew at each call, so the grip follows the dialog from the lower right corner to the
    // next drag.
    const RECT r = dialog.WindowRect();
    const int x = r.left + 10, y = r.top + DialogFrame::kBorder + 2;
    InputMouseMove(x, y);
    InputButtonDown(MouseButton::Left);
    Pump();
    InputMouseMove(x + dx, y + dy);
    InputButtonUp(MouseButton::Left);
    Pump();
  };
  const RECT about = dialogs.About->WindowRect();
  dragCaption(*dialogs.About, 50, 50);
  EXPECT_EQ(Corner(dialogs.About->WindowRect()), Corner(about)) << "held under the modal Size";

  // 5000 exceeds both screen sides, so the dialog must end flush with the right and bottom edges
  // wherever it began; the reverse jump must end at 0, 0.
  dragCaption(*size, 5000, 5000);
  const RECT corner = size->WindowRect();
  EXPECT_EQ(corner.right, 1280);
  EXPECT_EQ(corner.bottom, 1024);
  dragCaption(*size, -5000, -5000);
  EXPECT_EQ(Corner(size->WindowRect()), std::make_pair(0, 0));
}

}  // namespace
