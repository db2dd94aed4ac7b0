// The buffered text file: the buffer goes out when full and at the close,
// and a pending I/O result makes later writes do nothing until it is read.
#include "platform/services/text_file.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "tests/export/param_file_fixture.h"

namespace {

using TextFileTest = ScratchDirectory;

TEST_F(TextFileTest, BufferGoesOutWhenFullAndAtTheClose) {
  const std::string path = PathOf("lines.txt");
  TextFile file(8);
  file.Rewrite(path);
  file.WriteLine("abcd");
  EXPECT_EQ(ReadWholeFile(path), "");
  file.WriteLine("efgh");  // fills the 8 bytes
  EXPECT_EQ(ReadWholeFile(path), "abcd\r\nef");
  file.Write("last");
  file.Close();
  EXPECT_EQ(file.IOResult(), 0);
  EXPECT_EQ(ReadWholeFile(path), "abcd\r\nefgh\r\nlast");
}

ssize_t FullDisk(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}

TEST_F(TextFileTest, AFailureStaysUntilReadAndStopsTheWriting) {
  TextFileCalls calls = PosixTextFileCalls();
  calls.Write = FullDisk;
  const TextFileCalls previous = SetTextFileCalls(calls);
  TextFile file(4);
  SetTextFileCalls(previous);
  file.Rewrite(PathOf("full.txt"));
  file.Write("ab");
  EXPECT_EQ(file.IOResult(), 0);
  file.WriteLine("cdef");  // the first flush fails
  EXPECT_EQ(file.IOResult(), 101);
  EXPECT_EQ(file.IOResult(), 0);
  file.Close();
  EXPECT_EQ(file.IOResult(), 0);  // nothing was left in the buffer
}

TEST_F(TextFileTest, WritingWithoutAFileIsAnError) {
  TextFile file;
  file.Rewrite(PathOf("no/such/dir"));
  EXPECT_EQ(file.IOResult(), 3);
  file.WriteLine("x");
  EXPECT_EQ(file.IOResult(), 103);
}

}  // namespace
