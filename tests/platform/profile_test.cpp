// The private profile: integers read from a table of files, writes that
// keep everything else, and a write that fails before its rename.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/profile_seam.h"
#include "platform/services/services.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_file.h"

namespace {

struct ReadCase {
  const char* Content;  // null: no file
  int Expected;
};

constexpr int kDefault = 600;

const ReadCase kReadCases[] = {
    {nullptr, kDefault},
    {"", kDefault},
    {"[Options]\r\nSide=1000\r\n", 1000},
    {"[Options]\r\nSide=0\r\n", 0},
    {"[Options]\r\nSide=-5\r\n", -5},
    {"[Options]\r\nSide=+1\r\n", 1},
    {"[Options]\r\nSide=abc\r\n", kDefault},
    {"[Options]\r\nSide=\r\n", kDefault},
    {"[Options]\r\nSide=-\r\n", kDefault},
    {"[Options]\r\nSide=12abc\r\n", 12},
    {"[Options]\r\nSide = 800 \r\n", 800},
    {"[Options]\nSide=400\n", 400},                // LF only
    {"[Options]\nSide=400", 400},                  // no line end at all
    {"[options]\r\nSIDE=400\r\n", 400},            // names match without case
    {"[Other]\r\nSide=1000\r\n", kDefault},        // section absent
    {"[Options]\r\nWidth=1000\r\n", kDefault},     // key absent
    {"[Options]\r\n[Other]\r\nSide=1000\r\n", kDefault},
    {"[Options]\r\n;Side=1000\r\n", kDefault},     // a comment
    {"[Options]\r\nSide=800\r\nSide=400\r\n", 800},  // the first one counts
    {"[Options]\r\nSide=99999999999\r\n", INT_MAX},
    {"[Options]\r\nSide=-99999999999\r\n", INT_MIN},
};

class ProfileTest : public ::testing::Test {
 protected:
  void TearDown() override { ProfileRename = ::rename; }
  std::string Path() const { return dir.File("QuilFath.ini"); }
  BOOL Write(const char* key, const char* value) {
    return WritePrivateProfileString("Options", key, value, Path().c_str());
  }
  TempFolder dir{"quill-platform"};
};

TEST_F(ProfileTest, ReadsIntegersFromATableOfFiles) {
  for (const ReadCase& c : kReadCases) {
    std::filesystem::remove(Path());
    if (c.Content) WriteWholeFile(Path(), c.Content);
    EXPECT_EQ(GetPrivateProfileInt("Options", "Side", kDefault, Path().c_str()), c.Expected)
        << (c.Content ? c.Content : "(no file)");
  }
}

TEST_F(ProfileTest, ANameWithoutDirectoryLivesInTheConfigurationHome) {
  setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
  EXPECT_EQ(ProfilePath("QuilFath.ini"), dir.Path() + "/quillfathom/QuilFath.ini");
  ASSERT_TRUE(WritePrivateProfileString("Options", "Side", "800", "QuilFath.ini"));
  EXPECT_EQ(ReadWholeFile(dir.Path() + "/quillfathom/QuilFath.ini"), "[Options]\r\nSide=800\r\n");
  EXPECT_EQ(GetPrivateProfileInt("Options", "Side", kDefault, "QuilFath.ini"), 800);
  unsetenv("XDG_CONFIG_HOME");
}

TEST_F(ProfileTest, WritingOneKeyKeepsEverythingElse) {
  struct WriteCase {
    const char* Before;
    const char* Key;
    const char* Value;
    const char* After;
  };
  const WriteCase cases[] = {
      {"; settings\r\n[Options]\r\nSide=600\r\nOther=1\r\n\r\n[More]\r\nSide=2\r\n", "Side", "800",
       "; settings\r\n[Options]\r\nSide=800\r\nOther=1\r\n\r\n[More]\r\nSide=2\r\n"},
      {"[Options]\r\nOther=1\r\n\r\n[More]\r\nx=y\r\n", "Side", "0",
       "[Options]\r\nOther=1\r\nSide=0\r\n\r\n[More]\r\nx=y\r\n"},
      {"[More]\nx=y\n", "Side", "400", "[More]\r\nx=y\r\n\r\n[Options]\r\nSide=400\r\n"},
      {"[options]\r\nSIDE=1\r\n", "Side", "1000", "[options]\r\nSide=1000\r\n"},
      {"[Options]\r\nSide=1\r\nOther=2\r\n", "Side", nullptr, "[Options]\r\nOther=2\r\n"},
  };
  for (const WriteCase& c : cases) {
    WriteWholeFile(Path(), c.Before);
    EXPECT_TRUE(Write(c.Key, c.Value)) << c.Before;
    EXPECT_EQ(ReadWholeFile(Path()), c.After) << c.Before;
  }
}

TEST_F(ProfileTest, AWriteIntoAMissingFileMakesIt) {
  const std::string path = dir.File("sub/QuilFath.ini");
  ASSERT_TRUE(WritePrivateProfileString("Options", "Side", "600", path.c_str()));
  EXPECT_EQ(ReadWholeFile(path), "[Options]\r\nSide=600\r\n");
}

TEST_F(ProfileTest, AFailureBeforeTheRenameLeavesTheOldFileWhole) {
  const std::string before = "[Options]\r\nSide=600\r\n; keep me\r\n";
  WriteWholeFile(Path(), before);
  ProfileRename = [](const char*, const char*) {
    errno = EIO;
    return -1;
  };
  EXPECT_FALSE(Write("Side", "800"));
  EXPECT_EQ(errno, EIO) << "the reason reaches the caller";
  EXPECT_EQ(ReadWholeFile(Path()), before);
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    ++entries;
    EXPECT_EQ(entry.path().filename(), "QuilFath.ini") << "no temporary file is left behind";
  }
  EXPECT_EQ(entries, 1);
}

TEST_F(ProfileTest, AValueWithALineBreakIsRefused) {
  WriteWholeFile(Path(), "[Options]\r\nSide=600\r\n");
  EXPECT_FALSE(Write("Side", "1\r\n[Evil]"));
  EXPECT_EQ(GetPrivateProfileInt("Options", "Side", 0, Path().c_str()), 600);
}

// Saves that cannot be made say why and leave what was there alone.
TEST_F(ProfileTest, AFailedWriteSaysWhyAndKeepsTheOldFile) {
  WriteWholeFile(dir.File("folder-file"), "not a folder");
  const std::string tooLong = dir.File(std::string(5000, 'x')) + "/QuilFath.ini";
  const struct {
    std::string path;
    int why;
  } cases[] = {
      {dir.File("folder-file/QuilFath.ini"), ENOTDIR},
      {tooLong, ENAMETOOLONG},
  };
  for (const auto& c : cases) {
    errno = 0;
    EXPECT_FALSE(WritePrivateProfileString("Options", "Side", "800", c.path.c_str())) << c.why;
    EXPECT_EQ(errno, c.why);
  }
  EXPECT_EQ(ReadWholeFile(dir.File("folder-file")), "not a folder");
}

// A link at the profile's name is kept, through a chain of links, and the
// file it ends at is written; relative targets count from the link's folder.
TEST_F(ProfileTest, ALinkAtTheNameIsKeptAndItsTargetWritten) {
  std::filesystem::create_directory(dir.File("real"));
  WriteWholeFile(dir.File("real/settings.ini"), "[Options]\r\nSide=600\r\n");
  std::filesystem::create_symlink("real/settings.ini", dir.File("middle.ini"));
  std::filesystem::create_symlink(dir.File("middle.ini"), Path());
  ASSERT_TRUE(Write("Side", "400"));
  EXPECT_TRUE(std::filesystem::is_symlink(Path()));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("middle.ini")));
  EXPECT_EQ(ReadWholeFile(dir.File("real/settings.ini")), "[Options]\r\nSide=400\r\n");

  // A dangling link: the file it names is made.
  std::filesystem::remove(dir.File("real/settings.ini"));
  ASSERT_TRUE(Write("Side", "800"));
  EXPECT_EQ(ReadWholeFile(dir.File("real/settings.ini")), "[Options]\r\nSide=800\r\n");

  // Links that go round are refused, and stay as they were.
  std::filesystem::remove(dir.File("middle.ini"));
  std::filesystem::create_symlink(Path(), dir.File("middle.ini"));
  EXPECT_FALSE(Write("Side", "400"));
  EXPECT_EQ(errno, ELOOP);
  EXPECT_TRUE(std::filesystem::is_symlink(Path()));
}

// A byte-order mark before the first section is read past, and kept.
TEST_F(ProfileTest, AByteOrderMarkIsSkippedAndKept) {
  WriteWholeFile(Path(), "\xEF\xBB\xBF[Options]\r\nSide=400\r\n");
  EXPECT_EQ(GetPrivateProfileInt("Options", "Side", kDefault, Path().c_str()), 400);
  ASSERT_TRUE(Write("Side", "800"));
  EXPECT_EQ(ReadWholeFile(Path()), "\xEF\xBB\xBF[Options]\r\nSide=800\r\n");
}

// Temporary files of saves that died before their rename go with the next
// save; one a running save holds, and any other name, stay.
TEST_F(ProfileTest, StaleTemporaryFilesGoWithTheNextSave) {
  WriteWholeFile(Path(), "[Options]\r\nSide=600\r\n");
  for (const char* name : {".QuilFath.ini.a1B2c3", ".QuilFath.ini.zzzzzz", ".QuilFath.ini.busy01",
                           ".QuilFath.ini.longer1", ".Other.ini.a1B2c3"}) {
    WriteWholeFile(dir.File(name), "[Options]\r\nSide=1");
  }
  const int busy = open(dir.File(".QuilFath.ini.busy01").c_str(), O_RDONLY);
  ASSERT_GE(busy, 0);
  // A lock of another open file, as a save in another process holds it.
  ASSERT_EQ(flock(busy, LOCK_EX), 0);
  ASSERT_TRUE(Write("Side", "800"));
  close(busy);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    left.push_back(entry.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".Other.ini.a1B2c3", ".QuilFath.ini.busy01",
                                            ".QuilFath.ini.longer1", "QuilFath.ini"}));
  EXPECT_EQ(ReadWholeFile(Path()), "[Options]\r\nSide=800\r\n");
}

}  // namespace
