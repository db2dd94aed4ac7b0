// The services on Windows: the program's folder of the roaming application
// data holds the system directory and the INI file, the start picture is
// looked for there, beside the program and in System32, and a save replaces
// the INI file whole or not at all.
#include <gtest/gtest.h>
#include <io.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>

#include "platform/services/profile_seam.h"
#include "platform/services/services.h"
#include "platform/services/temporary_file.h"
#include "platform/services/workers.h"
#include "tests/platform/full_precision.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_file.h"

namespace {

class WindowsServices : public testing::Test {
 protected:
  void SetUp() override {
    setenv("APPDATA", dir_.Path().c_str(), 1);
  }
  void TearDown() override { ProfileRename = saved_; }

  // The services name their folders with '/'.
  std::string Folder() const {
    std::string folder = dir_.Path() + "/Quillfathom";
    for (char& c : folder) c = c == '\\' ? '/' : c;
    return folder;
  }

  TempFolder dir_{"quill-windows"};
  int (*saved_)(const char*, const char*) = ProfileRename;
};

TEST_F(WindowsServices, TheSystemDirectoryIsMadeInTheRoamingAppData) {
  EXPECT_FALSE(std::filesystem::exists(Folder()));
  EXPECT_EQ(GetSystemDirectory(), Folder());
  EXPECT_TRUE(std::filesystem::is_directory(Folder()));
  EXPECT_EQ(ProfilePath("QuilFath.ini"), Folder() + "/QuilFath.ini");
  EXPECT_EQ(ProfilePath("C:\\elsewhere\\x.ini"), "C:\\elsewhere\\x.ini");

  const std::vector<std::string> directories = StartPictureDirectories();
  ASSERT_EQ(directories.size(), 3u);
  EXPECT_EQ(directories[0], Folder());
  EXPECT_TRUE(std::filesystem::exists(directories[1] + "/" +
                                      std::filesystem::path(testing::internal::GetArgvs()[0])
                                          .filename()
                                          .string()))
      << directories[1] << " is not the program's folder";
  EXPECT_NE(directories[2].find("ystem32"), std::string::npos) << directories[2];

  // A saved view's path is shown as Windows writes paths.
  std::string shown = dir_.Path() + "\\Quillfathom\\QFath01.TVR";
  for (char& c : shown) c = c == '/' ? '\\' : c;
  EXPECT_EQ(ShownPath(GetSystemDirectory() + "/QFath01.TVR"), shown);
}

TEST_F(WindowsServices, ASaveReplacesTheFileWholeAndAFailedOneKeepsIt) {
  ASSERT_TRUE(WritePrivateProfileString("Options", "Side", "400", "QuilFath.ini"));
  ASSERT_TRUE(WritePrivateProfileString("Options", "Side", "800", "QuilFath.ini"));
  EXPECT_EQ(ReadWholeFile(Folder() + "/QuilFath.ini"), "[Options]\r\nSide=800\r\n");
  EXPECT_EQ(GetPrivateProfileInt("Options", "Side", 600, "QuilFath.ini"), 800);

  ProfileRename = [](const char*, const char*) {
    errno = EACCES;
    return -1;
  };
  errno = 0;
  EXPECT_FALSE(WritePrivateProfileString("Options", "Side", "1000", "QuilFath.ini"));
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(ReadWholeFile(Folder() + "/QuilFath.ini"), "[Options]\r\nSide=800\r\n");
  // Neither save left a temporary file behind.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
    ++files;
    EXPECT_EQ(entry.path().filename(), "QuilFath.ini");
  }
  EXPECT_EQ(files, 1);
}

TEST_F(WindowsServices, ATemporaryFileLeftByADeadSaveIsRemovedByTheNext) {
  std::filesystem::create_directories(Folder());
  WriteWholeFile(Folder() + "/.QuilFath.ini.abc123", "half a save");
  ASSERT_TRUE(WritePrivateProfileString("Options", "Side", "0", "QuilFath.ini"));
  EXPECT_FALSE(std::filesystem::exists(Folder() + "/.QuilFath.ini.abc123"));
  EXPECT_EQ(GetPrivateProfileInt("Options", "Side", 600, "QuilFath.ini"), 0);
}

// A picture's temporary file is held open while it is written: a render
// into the same folder leaves it alone, and takes only one nobody holds and
// that began as a PNG file; the picture replaces an ordinary file, never a
// folder.
TEST_F(WindowsServices, HeldTemporariesStayAndPicturesReplaceOnlyOrdinaryFiles) {
  const std::string held = dir_.File(".view.png.Held01");
  const std::string dead = dir_.File(".view.png.Dead01");
  const std::string other = dir_.File(".view.png.Text01");
  std::string made;
  const int fd = LockedTemporary(dir_.File(".view.png."), made);
  ASSERT_GE(fd, 0);
  std::filesystem::rename(made, held);
  WriteWholeFile(dead, "\x89PNG\r\n");
  WriteWholeFile(other, "not a picture");
  RemoveStalePictureTemporaries(dir_.Path());
  EXPECT_TRUE(std::filesystem::exists(held));
  EXPECT_FALSE(std::filesystem::exists(dead));
  EXPECT_TRUE(std::filesystem::exists(other));

  // Put in place while still open, as the render does.
  EXPECT_EQ(_write(fd, "new", 3), 3);
  ASSERT_TRUE(FinishTemporary(fd));
  WriteWholeFile(dir_.File("view.png"), "old");
  ASSERT_TRUE(RenameOverOrdinaryFile(held, dir_.File("view.png")));
  _close(fd);
  EXPECT_EQ(ReadWholeFile(dir_.File("view.png")), "new");

  std::filesystem::create_directory(dir_.File("folder.png"));
  EXPECT_EQ(ReplaceableProblem(dir_.File("folder.png")), "a folder");
  EXPECT_EQ(ReplaceableProblem(dir_.File("view.png")), "");
  EXPECT_FALSE(RenameOverOrdinaryFile(other, dir_.File("folder.png")));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_TRUE(std::filesystem::exists(other));
}

uint16_t ControlWord() {
  uint16_t control = 0;
  asm volatile("fnstcw %0" : "=m"(control));
  return control;
}

void SetControlWord(uint16_t control) { asm volatile("fldcw %0" : : "m"(control)); }

// A thread the system starts has the control word 0x27F (53 bits); the
// counting threads' preparation gives it the first thread's 64 bits and
// keeps the rest of the word (here: rounding towards zero, 0xC00).
TEST(CountingThread, APreparedThreadCountsAt64BitsWhateverItStartedWith) {
  bool before = true, after = false;
  uint16_t prepared = 0;
  WorkerThreads workers(1, [&](int) {
    SetControlWord(0x027F | 0x0C00);
    before = CountsAtFullPrecision();
    PrepareCountingThread();
    after = CountsAtFullPrecision();
    prepared = ControlWord();
  });
  ASSERT_TRUE(workers.WaitFor(60));
  EXPECT_FALSE(before) << "53-bit precision was not seen";
  EXPECT_TRUE(after);
  EXPECT_EQ(prepared, 0x037F | 0x0C00);
}

}  // namespace
