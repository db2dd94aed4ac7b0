// A parameter file that cannot be written ends the program with the
// run-time error report. Real fixtures for the create and the full disk;
// the call seam for failures at a chosen write or at the close.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "platform/services/text_file.h"
#include "tests/export/param_file_fixture.h"

namespace {

using ::testing::ExitedWithCode;

// The operating-system calls with one of them made to fail.
struct FaultPlan {
  int failingWrite = 0;  // 1 = the first write call; 0 = none
  int writeErrno = ENOSPC;
  bool halfWrites = false;  // every write puts half its bytes on the disk
  int openErrno = 0;
  int closeErrno = 0;
  int writeCalls = 0;
};
FaultPlan plan;

int FaultyOpen(const char* path, int flags, mode_t mode) {
  if (plan.openErrno != 0) {
    errno = plan.openErrno;
    return -1;
  }
  return PosixTextFileCalls().Open(path, flags, mode);
}

ssize_t FaultyWrite(int descriptor, const void* data, size_t count) {
  if (++plan.writeCalls == plan.failingWrite) {
    errno = plan.writeErrno;
    return -1;
  }
  if (plan.halfWrites && count > 1) count /= 2;
  return PosixTextFileCalls().Write(descriptor, data, count);
}

int FaultyClose(int descriptor) {
  const int closed = PosixTextFileCalls().Close(descriptor);
  if (plan.closeErrno != 0) {
    errno = plan.closeErrno;
    return -1;
  }
  return closed;
}

class ParamFileFailure : public ScratchDirectory {
 protected:
  void SetUp() override {
    ScratchDirectory::SetUp();
    plan = FaultPlan{};
    previous_ = SetTextFileCalls({FaultyOpen, FaultyWrite, FaultyClose});
  }
  void TearDown() override {
    SetTextFileCalls(previous_);
    ScratchDirectory::TearDown();
  }
  TextFileCalls previous_{};
};

TEST_F(ParamFileFailure, MissingDirectoryIsError3) {
  const std::string path = PathOf("missing/QFath01.TVR");
  EXPECT_EXIT(WriteParamFile(path, DefaultParams), ExitedWithCode(3),
              "^Error: Runtime error 3 at 0004:0000\\.\n$");
}

TEST_F(ParamFileFailure, ADirectoryInPlaceOfTheFileIsError5) {
  const std::string path = PathOf("QFath01.TVR");
  ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
  EXPECT_EXIT(WriteParamFile(path, DefaultParams), ExitedWithCode(5),
              "^Error: Runtime error 5 at 0004:0000\\.\n$");
}

TEST_F(ParamFileFailure, FullDiskIsError101) {
  plan.failingWrite = 1;
  EXPECT_EXIT(WriteParamFile(PathOf("QFath01.TVR"), DefaultParams), ExitedWithCode(101),
              "^Error: Runtime error 101 at 0004:[0-9A-F]{4}\\.\n$");
}

// Only an ordinary file is written: whatever else stands at the name is
// refused at the create, without waiting for a reader, without writing
// through a link, and nothing is left where a link points.
TEST_F(ParamFileFailure, AnythingButAnOrdinaryFileAtTheNameIsError5) {
  const std::string path = PathOf("QFath01.TVR");
  const std::string target = PathOf("elsewhere.TVR");
  const struct {
    const char* name;
    std::function<void()> make;
    const char* at;
  } cases[] = {
      {"FIFO", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, path.c_str()},
      {"dangling link", [&] { ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0); },
       path.c_str()},
      {"link to a file",
       [&] {
         WriteParamFile(target, DefaultParams);
         ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
       },
       path.c_str()},
      {"device", [] {}, "/dev/full"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(path);
    std::filesystem::remove(target);
    c.make();
    const std::string before = ReadWholeFile(target);
    EXPECT_EXIT(WriteParamFile(c.at, DefaultParams), ExitedWithCode(5),
                "^Error: Runtime error 5 at 0004:0000\\.\n$")
        << c.name;
    EXPECT_EQ(ReadWholeFile(target), before) << c.name;
  }
  // A FIFO is not left waiting: a reader that comes now finds nothing.
  std::filesystem::remove(path);
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EXIT(WriteParamFile(path, DefaultParams), ExitedWithCode(5), "Runtime error 5");
  char byte;
  EXPECT_EQ(read(reader, &byte, 1), 0);
  close(reader);
}

// A path that cannot lead to a file: too long, or links in a loop on the way.
TEST_F(ParamFileFailure, AnUnreachablePathIsError3) {
  const std::string loop = PathOf("loop");
  ASSERT_EQ(symlink(loop.c_str(), loop.c_str()), 0);
  const std::string longName = PathOf(std::string(300, 'q'));
  for (const std::string& path : {loop + "/QFath01.TVR", longName}) {
    EXPECT_EXIT(WriteParamFile(path, DefaultParams), ExitedWithCode(3),
                "^Error: Runtime error 3 at 0004:0000\\.\n$")
        << path;
  }
}

TEST_F(ParamFileFailure, TooManyOpenFilesIsError4) {
  plan.openErrno = EMFILE;
  EXPECT_EXIT(WriteParamFile(PathOf("QFath01.TVR"), DefaultParams), ExitedWithCode(4),
              "Runtime error 4 at 0004:0000\\.");
}

TEST_F(ParamFileFailure, WhatReachedTheDiskBeforeAFailedWriteStays) {
  const std::string path = PathOf("QFath01.TVR");
  WriteParamFile(PathOf("whole.TVR"), DefaultParams);
  const std::string whole = ReadWholeFile(PathOf("whole.TVR"));
  ASSERT_GT(whole.size(), 2 * kTextFileBufferSize);

  plan.writeCalls = 0;
  plan.failingWrite = 2;
  plan.writeErrno = EIO;
  EXPECT_EXIT(WriteParamFile(path, DefaultParams), ExitedWithCode(101),
              "Runtime error 101 at 0004:");
  EXPECT_EQ(ReadWholeFile(path), whole.substr(0, kTextFileBufferSize));
}

TEST_F(ParamFileFailure, FailedCloseIsError101AfterTheLastLine) {
  // 18 lines, so the close is check 19.
  plan.closeErrno = EIO;
  const std::string path = PathOf("QFath01.TVR");
  EXPECT_EXIT(WriteParamFile(path, DefaultParams), ExitedWithCode(101),
              "^Error: Runtime error 101 at 0004:0013\\.\n$");
}

TEST_F(ParamFileFailure, AShortWriteIsError101AndKeepsWhatItWrote) {
  WriteParamFile(PathOf("whole.TVR"), DefaultParams);
  const std::string whole = ReadWholeFile(PathOf("whole.TVR"));

  plan.halfWrites = true;
  const std::string path = PathOf("QFath01.TVR");
  EXPECT_EXIT(WriteParamFile(path, DefaultParams), ExitedWithCode(101),
              "^Error: Runtime error 101 at 0004:[0-9A-F]{4}\\.\n$");
  EXPECT_EQ(ReadWholeFile(path), whole.substr(0, kTextFileBufferSize / 2));
}

TEST(IoErrorNumbers, CreateFailuresByErrno) {
  const struct {
    int errnoValue;
    int number;
  } cases[] = {{ENOENT, 3}, {ENOTDIR, 3}, {EMFILE, 4}, {ENFILE, 4}, {EACCES, 5},
               {EPERM, 5},  {EISDIR, 5},  {EROFS, 5},  {ELOOP, 3},  {ENAMETOOLONG, 3},
               {ENOSPC, 5}};
  for (const auto& c : cases) {
    EXPECT_EQ(CreateErrorNumber(c.errnoValue), c.number) << "errno " << c.errnoValue;
  }
}

}  // namespace
