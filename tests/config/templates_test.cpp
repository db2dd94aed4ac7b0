// The dialog templates as data: found by name in any case, each control of
// the kind its style names, the Size dialog's radio group, and every text
// fitting its control in the dialog font.
#include <gtest/gtest.h>

#include <string>

#include "platform/dialogs/dialog_navigation.h"
#include "platform/dialogs/dialog_text.h"
#include "platform/dialogs/dialog_units.h"
#include "resources/icon_group.h"
#include "tests/config/config_fixture.h"

namespace {

// The program's templates, registered as the shell registers them.
class DialogTemplates : public ::testing::Test {
 protected:
  void SetUp() override { RegisterDialogTemplates(ProgramDialogTemplates()); }
  void TearDown() override { ResetPlatform(); }
};

TEST_F(DialogTemplates, AreFoundByNameInAnyCase) {
  struct Row {
    const char* Asked;
    const char* Found;  // null: none
  };
  const Row rows[] = {
      {"About", "ABOUT"}, {"ABOUT", "ABOUT"}, {"about", "ABOUT"}, {"Size", "SIZE"},
      {"sIZE", "SIZE"},   {"Abou", nullptr},  {"Sizes", nullptr}, {"", nullptr},
      {nullptr, nullptr},
  };
  for (const Row& row : rows) {
    const DialogTemplate* found = FindDialogTemplate(row.Asked);
    SCOPED_TRACE(row.Asked ? row.Asked : "(null)");
    if (!row.Found) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_STREQ(found->Name, row.Found);
    }
  }
  EXPECT_NE(FindIconGroup("id_app"), nullptr);
  EXPECT_EQ(FindIconGroup("ID_APPS"), nullptr);
}

TEST_F(DialogTemplates, StylesNameTheControlKinds) {
  struct Row {
    const char* Dialog;
    int Id;
    ControlKind Kind;
  };
  const Row rows[] = {
      {"About", 1, ControlKind::DefPushButton},    {"About", 101, ControlKind::PushButton},
      {"About", -1, ControlKind::Static},          {"Size", 101, ControlKind::GroupBox},
      {"Size", 100, ControlKind::AutoRadioButton}, {"Size", 400, ControlKind::AutoRadioButton},
      {"Size", 1, ControlKind::DefPushButton},     {"Size", 2, ControlKind::PushButton},
  };
  for (const Row& row : rows) {
    const DialogTemplate* dialog = FindDialogTemplate(row.Dialog);
    ASSERT_NE(dialog, nullptr);
    bool seen = false;
    for (const DialogItemTemplate& item : dialog->Items) {
      if (item.Id != row.Id) continue;
      seen = true;
      EXPECT_EQ(KindOf(item), row.Kind) << row.Dialog << " " << row.Id << " " << item.Text;
    }
    EXPECT_TRUE(seen) << row.Dialog << " " << row.Id;
  }
}

TEST_F(ConfigTest, TheFiveSidesFormOneRadioGroupEndingAtOk) {
  DialogPair dialogs;
  SizeDialog* size = dialogs.OpenSize();
  const ControlList& controls = size->Controls();
  const size_t full = 1;  // "&Full screen", after the group box
  ASSERT_EQ(controls[full]->Id(), 100);
  const GroupRange group = GroupOf(ControlFactsOf(controls), full);
  ASSERT_EQ(group.Last - group.First, 5u);
  for (size_t i = group.First; i < group.Last; ++i) {
    EXPECT_EQ(controls[i]->Kind(), ControlKind::AutoRadioButton);
    EXPECT_TRUE(controls[i]->IsTabStop());
  }
  EXPECT_EQ(controls[group.Last]->Id(), 1);
}

// A text wider than its control would run over its neighbours: each one
// fits, the radio buttons' after their round box.
TEST_F(DialogTemplates, EveryTextFitsItsControl) {
  SetScreenSize(640, 480);
  const DialogUnits units = MeasureDialogUnits();
  HDC dc = GetDC(HWND{});
  const FontKind old = SelectFont(dc, kDialogFont);
  for (const char* name : {"About", "Size"}) {
    for (const DialogItemTemplate& item : FindDialogTemplate(name)->Items) {
      const std::string shown = ParseMnemonic(item.Text).Shown;
      SIZE extent;
      GetTextExtentPoint(dc, shown.data(), static_cast<int>(shown.size()), &extent);
      const int room =
          units.ToPixelsX(item.Cx) - (KindOf(item) == ControlKind::AutoRadioButton ? 16 : 0);
      EXPECT_LE(extent.cx, room) << name << ": \"" << shown << "\"";
      EXPECT_LE(extent.cy, units.ToPixelsY(item.Cy)) << name << ": \"" << shown << "\"";
    }
  }
  SelectFont(dc, old);
  ReleaseDC(HWND{}, dc);
}

TEST(MnemonicText, MarksTheCharacterAfterTheAmpersand) {
  struct Row {
    const char* Text;
    const char* Shown;
    int Underlined;
    char Key;
  };
  const Row rows[] = {
      {"&OK", "OK", 0, 'O'},
      {"&Full screen", "Full screen", 0, 'F'},
      {"&1000", "1000", 0, '1'},
      {"Length of side:", "Length of side:", -1, 0},
      {"Fish && &chips", "Fish & chips", 7, 'C'},
      {"Trailing&", "Trailing", -1, 0},
  };
  for (const Row& row : rows) {
    const MnemonicText parsed = ParseMnemonic(row.Text);
    EXPECT_EQ(parsed.Shown, row.Shown) << row.Text;
    EXPECT_EQ(parsed.Underlined, row.Underlined) << row.Text;
    EXPECT_EQ(parsed.Key, row.Key) << row.Text;
  }
}

}  // namespace

namespace {

// A dialog whose template the program does not have is never made; under
// RunDialog the framework's error box reports it and the owner stays
// usable.
TEST_F(ConfigTest, ADialogWithoutTemplateIsNotCreated) {
  DialogPair dialogs;
  auto* missing = new DialogObject(dialogs.About, "Options");
  EXPECT_FALSE(missing->Create());
  EXPECT_EQ(missing->Status, EM_INVALIDWINDOW);
  delete missing;

  testing::internal::CaptureStderr();
  const int result = dialogs.App.RunDialog(new DialogObject(dialogs.About, "Options"));
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_LT(result, 0);
  EXPECT_NE(printed.find("Application Error: Error code = "), std::string::npos) << printed;
  EXPECT_TRUE(IsWindowEnabled(dialogs.About->Handle));
}

}  // namespace
