// The start picture loader against files made on the spot: what it refuses,
// how it reads, and that the file and the block are released on every path.
#include "shell/start_bitmap.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/device/gdi_inspect.h"
#include "platform/platform_state.h"
#include "tests/shell/shell_scratch.h"
#include "tests/support/temp_folder.h"

namespace {

// Red carries x and green carries y, so swapped axes, flipped rows or exchanged channels show up:
// (4, 2) gives 0x040240.
uint32_t Gradient(int x, int y) { return (static_cast<uint32_t>(x) << 16) | (y << 8) | 0x40; }

// The pieces the loader asked for, through the read parameter.
std::vector<UINT> gPieces;
UINT RecordingRead(HFILE file, void* to, UINT count) {
  // Recorded before the read, so the list holds the sizes asked for, not the sizes delivered.
  gPieces.push_back(count);
  return _lread(file, to, count);
}
// Comes back one byte short on the second piece.
UINT ShortSecondRead(HFILE file, void* to, UINT count) {
  gPieces.push_back(count);
  const UINT got = _lread(file, to, count);
  // The list's length tells which piece this is, so gPieces must be empty when a read begins. The
  // test for got > 0 keeps an unsigned zero from wrapping.
  return gPieces.size() == 2 && got > 0 ? got - 1 : got;
}
UINT FailingRead(HFILE, void*, UINT count) {
  gPieces.push_back(count);
  // As a UINT this is larger than the count asked for, so a check for too few bytes alone would
  // miss it.
  return static_cast<UINT>(-1);
}

class StartBitmapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gPieces.clear();
    ResetPlatform();
    // Counted after the reset, so that TearDown compares against the state the test really started
    // from.
    before_ = CountFileIo();
  }
  void TearDown() override {
    // Lifts a limit the test may have set, so that it does not carry over into the next one.
    SetGlobalAllocLimit(SIZE_MAX);
    // Nothing the loader opened or allocated may outlive the call.
    const FileIoCounts after = CountFileIo();
    EXPECT_EQ(after.openFiles, before_.openFiles);
    EXPECT_EQ(after.liveBlocks, before_.liveBlocks);
    EXPECT_EQ(after.lockedBlocks, before_.lockedBlocks);
  }

  std::string Write(const Bytes& bytes) {
    const std::string path = dir_ + "/f" + std::to_string(files_.size()) + ".bmp";
    WriteBytes(path, bytes);
    files_.push_back(path);
    return path;
  }

  // Opens `path` and reads its remainder after the file header with `read`.
  bool ReadRemainder(const std::string& path, ReadOperation read) {
    const HFILE file = _lopen(path.c_str(), OF_READ);
    EXPECT_NE(file, HFILE_ERROR);
    BYTE header[14];
    EXPECT_EQ(_lread(file, header, 14), 14);
    // The position must still be 14 after FileLength, because ReadInPieces goes on from wherever
    // the file stands.
    const DWORD size = static_cast<DWORD>(FileLength(file)) - 14;
    const HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, size);
    auto* block = static_cast<BYTE*>(GlobalLock(handle));
    // The result is kept until the block and file are released, so a failed read cleans up just as
    // a whole one does.
    const bool whole = ReadInPieces(read, file, block, size);
    GlobalUnlock(handle);
    GlobalFree(handle);
    _lclose(file);
    return whole;
  }

  TempFolder folder_{"quill-loader"};
  // Initialised from folder_, which therefore has to be declared first.
  std::string dir_ = folder_.Path();
  std::vector<std::string> files_;
  FileIoCounts before_;
};

TEST_F(StartBitmapTest, ReadsAPictureWithItsOwnColours) {
  const HBITMAP bitmap = LoadStartBitmap(Write(MakeBmp(5, 3, Gradient)).c_str());
  ASSERT_TRUE(bitmap);
  const PixelView view = InspectBitmap(bitmap);
  ASSERT_EQ(view.width, 5);
  ASSERT_EQ(view.height, 3);
  ASSERT_NE(view.rgb, nullptr);
  // The view is indexed from the top row down, although the file stores the bottom row first.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(view.rgb[y * 5 + x], Gradient(x, y)) << x << "," << y;
  EXPECT_EQ(CountLiveObjects().bitmaps, 1u);
  DeleteObject(bitmap);
}

// Every refusal gives null and leaves nothing open (checked in TearDown).
TEST_F(StartBitmapTest, RefusesFilesItCannotUse) {
  const Bytes good = MakeBmp(4, 4, Gradient);
  // Works on a copy, so each altered case differs from the good file only by its own change.
  auto with = [&](auto change) {
    Bytes b = good;
    change(b);
    return b;
  };
  struct Case {
    const char* what;
    Bytes file;
  };
  // The good file has 54 + 4 * 12 = 102 bytes; the cut one has 90, a row short. The huge height
  // times 12 bytes a row wraps to 0xFFFFFFF4 in 32 bits, which is -12 when signed, so a careless
  // comparison would accept it.
  const Case cases[] = {
      {"only 10 bytes, starting BM", Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}},
      {"nothing after the file header", Bytes(good.begin(), good.begin() + 14)},
      {"3 bytes after the file header", Bytes(good.begin(), good.begin() + 17)},
      {"not BM", with([](Bytes& b) { b[1] = 'A'; })},
      {"12-byte core header", with([](Bytes& b) { PutU32(b, 14, 12); })},
      {"124-byte header size", with([](Bytes& b) { PutU32(b, 14, 124); })},
      {"bits offset beyond the file", with([](Bytes& b) { PutU32(b, 10, 100000); })},
      {"bits offset inside the file header", with([](Bytes& b) { PutU32(b, 10, 3); })},
      {"pixel rows cut off", MakeBmp(4, 4, Gradient, 54 + 12 * 3)},
      {"height beyond the bits", with([](Bytes& b) { PutU32(b, 22, 0x7FFFFFFF); })},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(LoadStartBitmap(Write(c.file).c_str())) << c.what;
  }
  EXPECT_FALSE(LoadStartBitmap((dir_ + "/missing.bmp").c_str()));
  EXPECT_FALSE(LoadStartBitmap(dir_.c_str())) << "a directory";
  EXPECT_EQ(CountLiveObjects().bitmaps, 0u);
}

TEST_F(StartBitmapTest, NoBlockMeansNoPicture) {
  const std::string path = Write(MakeBmp(4, 4, Gradient));
  // The loader needs 102 - 14 = 88 bytes for the remainder, more than this allows.
  SetGlobalAllocLimit(10);
  EXPECT_FALSE(LoadStartBitmap(path.c_str()));
  SetGlobalAllocLimit(SIZE_MAX);
  // The same file loads once the limit is lifted, which shows that the limit caused the refusal.
  const HBITMAP bitmap = LoadStartBitmap(path.c_str());
  EXPECT_TRUE(bitmap);
  DeleteObject(bitmap);
}

TEST_F(StartBitmapTest, ReadsInPiecesThatNeverCrossA64KBoundary) {
  struct Case {
    size_t fileBytes;
    std::vector<UINT> pieces;
  };
  // The pieces cover the file less its 14 header bytes: 100000 = 3 * 32768 + 1696. An exact
  // multiple such as 65536 ends without an empty extra piece, and an empty remainder counts as
  // whole without a single read.
  const Case cases[] = {
      {100014, {32768, 32768, 32768, 1696}},
      {65550, {32768, 32768}},
      {14 + 32768, {32768}},
      {14 + 32769, {32768, 1}},
      {14, {}},
  };
  for (const Case& c : cases) {
    gPieces.clear();
    EXPECT_TRUE(ReadRemainder(Write(MakeBmp(4, 4, Gradient, c.fileBytes)), RecordingRead))
        << c.fileBytes;
    EXPECT_EQ(gPieces, c.pieces) << c.fileBytes;
  }
}

TEST_F(StartBitmapTest, AShortOrFailedPieceStopsTheRead) {
  const std::string path = Write(MakeBmp(4, 4, Gradient, 100014));
  EXPECT_FALSE(ReadRemainder(path, ShortSecondRead));
  // No third piece is asked for, although 34464 bytes are still to come.
  EXPECT_EQ(gPieces, (std::vector<UINT>{32768, 32768}));
  gPieces.clear();
  EXPECT_FALSE(ReadRemainder(path, FailingRead));
  EXPECT_EQ(gPieces, (std::vector<UINT>{32768}));
}

TEST_F(StartBitmapTest, AFileThatEndsEarlyYieldsNull) {
  // The file claims more than it has only by its length: the remainder is
  // read whole, but the pixel rows the header promises are not there.
  Bytes b = MakeBmp(300, 300, Gradient);
  // One byte missing out of 270054 is enough for a refusal.
  b.pop_back();
  EXPECT_FALSE(LoadStartBitmap(Write(b).c_str()));
}

TEST_F(StartBitmapTest, FileLengthLeavesThePositionAlone) {
  const std::string path = Write(MakeBmp(4, 4, Gradient, 1000));
  const HFILE file = _lopen(path.c_str(), OF_READ);
  ASSERT_NE(file, HFILE_ERROR);
  // Neither the start nor the end of the file, so a FileLength that rewound or stayed at the end
  // would be noticed.
  EXPECT_EQ(_llseek(file, 123, FILE_BEGIN), 123);
  // The header's size field still says 102, so 1000 can only come from the file itself.
  EXPECT_EQ(FileLength(file), 1000);
  // Seeking by 0 from the current place reports the position without moving it.
  EXPECT_EQ(_llseek(file, 0, FILE_CURRENT), 123);
  _lclose(file);
}

}  // namespace
