// Configuration mode end to end: the About box as main window, the Size
// dialog run modally from it, and the side setting the Size dialog reads
// and writes, with the input coming from a script as in a real run.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "config/size_setting.h"
#include "tests/config/config_fixture.h"

namespace {

constexpr const char* kNoFile = nullptr;

struct SideCase {
  const char* Name;
  int ScreenHeight;
  const char* Stored;  // the file's text before, or kNoFile
  const char* Script;
  std::vector<int> CheckedAtOpen;  // at the first opening
  std::vector<int> EnabledAtOpen;
  const char* StoredAfter;  // the file's text after, or kNoFile
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const SideCase& c, std::ostream* os) { *os << c.Name; }

const std::vector<int> kAllSides = {100, 1000, 800, 600, 400};
const std::vector<int> kSidesOn768 = {100, 600, 400};
const std::vector<int> kNone = {};

const char* const k1000 = "[Options]\r\nSide=1000\r\n";
const char* const k600 = "[Options]\r\nSide=600\r\n";

const SideCase kSideCases[] = {
    {"NoFileOkWrites600", 768, kNoFile, "click:101 click:1", {600}, kSidesOn768, k600},
    {"AllSidesOn1024Lines", 1024, kNoFile, "click:101 click:1", {600}, kAllSides, k600},
    {"Stored1000Above768LinesShowsNothing", 768, k1000, "click:101 click:1", kNone,
     kSidesOn768, k1000},
    {"Stored1000On1024Lines", 1024, k1000, "click:101 click:1", {1000}, kAllSides, k1000},
    {"Stored500ShowsNothingWritesNothing", 768, "[Options]\r\nSide=500\r\n",
     "click:101 click:1", kNone, kSidesOn768, "[Options]\r\nSide=500\r\n"},
    {"StoredNegativeShowsNothing", 768, "[Options]\r\nSide=-600\r\n", "click:101 key:Enter",
     kNone, kSidesOn768, "[Options]\r\nSide=-600\r\n"},
    {"StoredZeroIsFullScreen", 768, "[Options]\r\nSide=0\r\n", "click:101 click:1", {100},
     kSidesOn768, "[Options]\r\nSide=0\r\n"},
    {"ChooseFullScreen", 768, k600, "click:101 click:100 click:1", {600}, kSidesOn768,
     "[Options]\r\nSide=0\r\n"},
    {"Choose800ByKey", 1024, k600, "click:101 key:8 key:Enter", {600}, kAllSides,
     "[Options]\r\nSide=800\r\n"},
    {"Choose400ByAltMnemonic", 768, kNoFile, "click:101 alt:4 alt:O", {600}, kSidesOn768,
     "[Options]\r\nSide=400\r\n"},
    {"ChoiceThenCancelWritesNothing", 1024, k600, "click:101 key:8 click:2", {600}, kAllSides,
     k600},
    {"ChoiceThenEscapeWritesNothing", 1024, k600, "click:101 key:8 key:Escape", {600},
     kAllSides, k600},
    {"ChoiceThenAltF4WritesNothing", 1024, k600, "click:101 key:8 alt:F4", {600}, kAllSides,
     k600},
    {"ChoiceThenCancelNoFile", 1024, kNoFile, "click:101 key:8 click:2", {600}, kAllSides,
     kNoFile},
    {"OtherKeysOfTheFileStay", 768, "; mine\r\n[Other]\r\nA=1\r\n[Options]\r\nSide=600\r\n",
     "click:101 key:4 click:1", {600}, kSidesOn768,
     "; mine\r\n[Other]\r\nA=1\r\n[Options]\r\nSide=400\r\n"},
};

class SideSetting : public ConfigTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(SideSetting, OpensWithTheStoredChoiceAndStoresOnlyOnOk) {
  const SideCase& c = GetParam();
  SetScreenSize(1280, c.ScreenHeight);
  if (c.Stored) StoreIni(c.Stored);
  ConfigApp app;
  RunConfiguration(app, c.Script);

  ASSERT_EQ(app.Openings.size(), 1u);
  EXPECT_EQ(app.Openings[0].Checked, c.CheckedAtOpen);
  EXPECT_EQ(app.Openings[0].Enabled, c.EnabledAtOpen);
  EXPECT_FALSE(app.Openings[0].OwnerEnabled) << "the About box is disabled meanwhile";
  const std::optional<std::string> after = IniText();
  if (c.StoredAfter) {
    EXPECT_EQ(after, std::optional<std::string>(c.StoredAfter));
  } else {
    EXPECT_EQ(after, std::nullopt);
  }
  EXPECT_EQ(app.MainWindow, nullptr) << "configuration mode has ended";
}

INSTANTIATE_TEST_SUITE_P(Table, SideSetting, ::testing::ValuesIn(kSideCases),
                         [](const auto& entry) { return std::string(entry.param.Name); });

TEST_F(ConfigTest, ReopeningShowsTheStoredChoiceNotTheAbandonedOne) {
  SetScreenSize(1280, 1024);
  ConfigApp app;
  RunConfiguration(app, "click:101 click:800 click:2 click:101 click:400 click:1 click:101");
  ASSERT_EQ(app.Openings.size(), 3u);
  EXPECT_EQ(app.Openings[0].Checked, std::vector<int>{600});
  EXPECT_EQ(app.Openings[1].Checked, std::vector<int>{600});
  EXPECT_EQ(app.Openings[2].Checked, std::vector<int>{400});
  EXPECT_EQ(GetPrivateProfileInt("Options", "Side", -1, "QuilFath.ini"), 400);
}

// Every way of closing the About box ends the program at once: what the
// script holds after it never runs.
TEST_F(ConfigTest, EveryWayOfClosingTheAboutBoxEndsTheProgram) {
  for (const char* close : {"key:Escape", "key:Enter", "click:1", "alt:O", "alt:F4"}) {
    SCOPED_TRACE(close);
    ResetMessageQueue();
    ConfigApp app;
    RunConfiguration(app, std::string(close) + " click:101");
    EXPECT_TRUE(app.Openings.empty());
    EXPECT_EQ(app.MainWindow, nullptr);
    EXPECT_TRUE(ScriptPending()) << "the program ended before the script did";
  }
}

TEST_F(ConfigTest, TheAboutBoxStaysAfterTheSizeDialogAndTakesKeysAgain) {
  ConfigApp app;
  // Escape ends the Size dialog; the second one closes the About box, so
  // the last click is never played.
  RunConfiguration(app, "click:101 key:Escape key:Escape click:101");
  EXPECT_EQ(app.Openings.size(), 1u);
  EXPECT_TRUE(ScriptPending());
}

}  // namespace
