// The scratch folder removes what it made and nothing it merely points to,
// and files read back byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "tests/support/temp_folder.h"
#include "tests/support/whole_file.h"

namespace {

namespace fs = std::filesystem;

TEST(TempFolder, RemovesItsTreeButNotWhatALinkInsideNames) {
  const TempFolder outside("quill-support-outside");
  WriteWholeFile(outside.File("keep"), "kept");
  // Declared outside the inner scope so that the path can still be checked after the folder's
  // destructor has run.
  std::string made;
  {
    const TempFolder folder("quill-support", outside.Path());
    made = folder.Path();
    EXPECT_EQ(fs::path(made).parent_path(), fs::path(outside.Path()));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(fs::path(made).filename().string().rfind("quill-support-", 0), 0u) << made;
    ASSERT_TRUE(fs::is_directory(made));
    fs::create_directories(folder.File("a/b"));
    WriteWholeFile(folder.File("a/b/file"), "x");
#ifndef _WIN32  // links there are for administrators (and Wine's C++ library makes none)
    // A removal that followed this link would delete the "keep" file, which the last check would
    // then show.
    fs::create_directory_symlink(outside.Path(), folder.File("a/link"));
#endif
  }
  EXPECT_FALSE(fs::exists(made));
  EXPECT_EQ(ReadWholeFile(outside.File("keep")), "kept");
}

TEST(TempFolder, KeptFolderStays) {
  std::string made;
  {
    TempFolder folder("quill-support");
    folder.Keep();
    made = folder.Path();
  }
  EXPECT_TRUE(fs::is_directory(made));
  // The destructor skips a kept folder, so the test has to remove it itself.
  fs::remove_all(made);
}

TEST(TempFolder, ThrowsWhereNoFolderCanBeMade) {
  const TempFolder folder("quill-support");
  // The parent "missing" is never created, so mkdtemp fails and the constructor throws.
  EXPECT_THROW(TempFolder("x", folder.File("missing")), std::system_error);
}

TEST(WholeFile, BytesComeBackExactlyAndAMissingFileReadsEmpty) {
  const TempFolder folder("quill-support");
  // The explicit length of 6 carries the bytes past the NUL; without it the string would end after
  // three. The CR LF pair would reveal newline translation.
  const std::string bytes("a\r\n\0\xff\n", 6);
  WriteWholeFile(folder.File("f"), bytes);
  EXPECT_EQ(ReadWholeFile(folder.File("f")), bytes);
  EXPECT_EQ(ReadWholeFile(folder.File("missing")), "");
}

}  // namespace
