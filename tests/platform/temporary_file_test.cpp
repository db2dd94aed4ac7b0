// The temporary files of pictures: which ones a later render takes for left
// behind, and what a picture may be renamed over.
#include "platform/services/temporary_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/temp_folder.h"
#include "tests/support/whole_file.h"

namespace {

const std::string kPngStart = "\x89PNG\r\n\x1a\n and so on";

TEST(StalePictureTemporaries, OnlyUnheldPicturesOfOurNamingGo) {
  TempFolder dir{"quill-platform"};
  struct Case {
    const char* name;
    std::string content;
    bool held;
    bool removed;
  };
  const Case cases[] = {
      {".view.png.Ab3dE6", "", false, true},         // killed before the first row
      {".view.png.Zz9yX8", kPngStart, false, true},  // killed while writing
      {".other.png.q1w2e3", kPngStart, true, false}, // a render still writing it
      {".notes.png.abcdef", "some text", false, false},
      {"view.png.abcdef", "", false, false},         // not hidden: not ours
      {".view.png.abcdefg", "", false, false},       // seven letters
      {".view.jpg.abcdef", "", false, false},
      {"..png.abcdef", "", false, false},            // no name before .png
  };
  std::vector<int> locks;
  for (const Case& c : cases) {
    WriteWholeFile(dir.File(c.name), c.content);
    if (!c.held) continue;
    const int fd = open(dir.File(c.name).c_str(), O_RDONLY);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    locks.push_back(fd);
  }
  // A link of that name is never followed, nor removed.
  ASSERT_EQ(symlink("/etc/hostname", dir.File(".link.png.abcdef").c_str()), 0);
  // Forked: flock locks of one process do not keep that process out.
  const pid_t child = fork();
  if (child == 0) {
    RemoveStalePictureTemporaries(dir.Path());
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  for (const int fd : locks) close(fd);
  for (const Case& c : cases) {
    EXPECT_EQ(!std::filesystem::exists(dir.File(c.name)), c.removed) << c.name;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File(".link.png.abcdef")));
}

TEST(RenameOverOrdinaryFile, NothingOrAnOrdinaryFileOnly) {
  TempFolder dir{"quill-platform"};
  const std::string temporary = dir.File(".p.png.abcdef");
  WriteWholeFile(dir.File("target"), "old");
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
  ASSERT_EQ(symlink("target", dir.File("link").c_str()), 0);
  for (const char* name : {"fifo", "link"}) {
    WriteWholeFile(temporary, "new");
    EXPECT_EQ(ReplaceableProblem(dir.File(name)).empty(), false) << name;
    EXPECT_FALSE(RenameOverOrdinaryFile(temporary, dir.File(name))) << name;
    EXPECT_EQ(errno, EEXIST);
  }
  EXPECT_EQ(ReadWholeFile(dir.File("target")), "old");
  EXPECT_TRUE(std::filesystem::is_fifo(dir.File("fifo")));
  for (const char* name : {"target", "absent"}) {
    WriteWholeFile(temporary, "new");
    EXPECT_EQ(ReplaceableProblem(dir.File(name)), "") << name;
    EXPECT_TRUE(RenameOverOrdinaryFile(temporary, dir.File(name))) << name;
    EXPECT_EQ(ReadWholeFile(dir.File(name)), "new");
  }
}

}  // namespace
