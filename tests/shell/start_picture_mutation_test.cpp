// Malformed start pictures, thousands of them, made deterministically from a
// few valid seeds: every short length, header fields at their edge values,
// random byte flips and broken run-length streams. Each one goes through the
// loader and is then drawn into a canvas the way the saver window places its
// start picture, so a fault anywhere on that road (the loader, the device's
// decoding, the stretch) shows up here, and under the sanitizers as a report.
// The loader must give null or a whole picture of the header's size, release
// its file and block, and nothing drawn may leave an object behind.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/device/gdi_inspect.h"
#include "platform/platform_state.h"
#include "shell/start_bitmap.h"
#include "tests/shell/shell_scratch.h"
#include "tests/support/start_picture_draw.h"
#include "tests/support/temp_folder.h"
#include "zoom/draw_palette.h"

namespace {

constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_RLE8 = 1;
constexpr uint32_t BI_RLE4 = 2;
// The canvas sides the Size dialog offers, taken in turn, so that the
// picture is placed at 1:1, enlarged and shrunk.
constexpr int16_t kCanvasSides[] = {600, 400, 800, 1000};

// File offsets of the header fields.
constexpr size_t kOffBits = 10;
constexpr size_t kBiSize = 14;
constexpr size_t kBiWidth = 18;
constexpr size_t kBiHeight = 22;
constexpr size_t kBiPlanes = 26;
constexpr size_t kBiBitCount = 28;
constexpr size_t kBiCompression = 30;
constexpr size_t kBiSizeImage = 34;
constexpr size_t kBiClrUsed = 46;
constexpr size_t kBiClrImportant = 50;

uint32_t GetU32(const Bytes& b, size_t at) {
  return uint32_t{b[at]} | (uint32_t{b[at + 1]} << 8) | (uint32_t{b[at + 2]} << 16) |
         (uint32_t{b[at + 3]} << 24);
}

struct Seed {
  std::string name;
  Bytes file;
  bool runLength = false;
};

// A DIB file: `tableEntries` colours, then `bits` (already in the stored
// layout). The file is exactly as long as its parts.
Bytes MakeDib(int32_t width, int32_t height, uint16_t bitCount, uint32_t compression,
              uint32_t tableEntries, const Bytes& bits) {
  const size_t offset = 54 + 4 * size_t{tableEntries};
  Bytes b(offset, 0);
  b[0] = 'B';
  b[1] = 'M';
  PutU32(b, 2, static_cast<uint32_t>(offset + bits.size()));
  PutU32(b, kOffBits, static_cast<uint32_t>(offset));
  PutU32(b, kBiSize, 40);
  PutU32(b, kBiWidth, static_cast<uint32_t>(width));
  PutU32(b, kBiHeight, static_cast<uint32_t>(height));
  PutU16(b, kBiPlanes, 1);
  PutU16(b, kBiBitCount, bitCount);
  PutU32(b, kBiCompression, compression);
  PutU32(b, kBiSizeImage, static_cast<uint32_t>(bits.size()));
  PutU32(b, kBiClrUsed, bitCount <= 8 && tableEntries == (1u << bitCount) ? 0 : tableEntries);
  for (uint32_t i = 0; i < tableEntries; ++i) {
    b[54 + 4 * i] = static_cast<BYTE>(i * 7);
    b[54 + 4 * i + 1] = static_cast<BYTE>(255 - i);
    b[54 + 4 * i + 2] = static_cast<BYTE>(i * 3);
  }
  b.insert(b.end(), bits.begin(), bits.end());
  return b;
}

// Uncompressed bits with every byte a function of its place.
Bytes PatternBits(int width, int height, int bitCount) {
  const size_t stride = (static_cast<size_t>(width) * bitCount + 31) / 32 * 4;
  Bytes bits(stride * static_cast<size_t>(height));
  for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<BYTE>(i * 37 + (i >> 5));
  return bits;
}

// The 450 x 400 picture the build renders: 8 bits, a full table, rows of
// 452 bytes.
Bytes FullStartPicture() {
  Bytes bits(452 * 400);
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 450; ++x) bits[452 * y + x] = static_cast<BYTE>((x / 9 + y / 8) & 0xFF);
  }
  return MakeDib(450, 400, 8, BI_RGB, 256, bits);
}

std::vector<Seed> Seeds() {
  std::vector<Seed> seeds;
  seeds.push_back({"1bpp", MakeDib(13, 7, 1, BI_RGB, 2, PatternBits(13, 7, 1))});
  seeds.push_back({"4bpp", MakeDib(9, 5, 4, BI_RGB, 16, PatternBits(9, 5, 4))});
  seeds.push_back({"4bpp short table", MakeDib(9, 5, 4, BI_RGB, 3, PatternBits(9, 5, 4))});
  seeds.push_back({"8bpp short table", MakeDib(7, 6, 8, BI_RGB, 20, PatternBits(7, 6, 8))});
  seeds.push_back({"24bpp", MakeDib(5, 4, 24, BI_RGB, 0, PatternBits(5, 4, 24))});
  seeds.push_back({"32bpp", MakeDib(3, 3, 32, BI_RGB, 0, PatternBits(3, 3, 32))});
  seeds.push_back({"8bpp top-down", MakeDib(6, -5, 8, BI_RGB, 256, PatternBits(6, 5, 8))});
  // RLE8: a run, a literal of odd length (padded), a delta, end of line,
  // a run cut at the right edge, end of picture.
  seeds.push_back({"RLE8",
                   MakeDib(8, 4, 8, BI_RLE8, 16,
                           {3, 5, 0, 3, 1, 2, 3, 0, 0, 2, 1, 1, 2, 9, 0, 0, 12, 4, 0, 0, 8, 6,
                            0, 1}),
                   true});
  // RLE4: runs of alternating nibbles, a literal of 5 pixels (3 bytes, padded
  // to 4), a delta, end of picture.
  seeds.push_back({"RLE4",
                   MakeDib(10, 3, 4, BI_RLE4, 16,
                           {4, 0x12, 0, 5, 0x34, 0x56, 0x70, 0, 0, 2, 2, 1, 0, 0, 7, 0xAB, 0,
                            1}),
                   true});
  seeds.push_back({"450x400 8bpp", FullStartPicture()});
  return seeds;
}

// What the saver window does with a loaded start picture, and afterwards
// that every object it made is gone again.
class MutationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_ + "/Start.bmp";
    ResetPlatform();
    palette_ = BuildDrawPalette();
    objects_ = CountLiveObjects();
    files_ = CountFileIo();
  }
  void TearDown() override {
    RecordProperty("cases", cases_);
    RecordProperty("accepted", accepted_);
    DeleteDrawPalette(palette_);
  }

  // Loads `file` as the start picture and draws it; false (with a failure
  // recorded) when the result is neither null nor a whole picture, or when
  // anything was left behind. `accepted` learns whether a picture came.
  bool LoadAndDraw(const Bytes& file, const std::string& what, bool* accepted = nullptr) {
    WriteBytes(path_, file);
    ++cases_;
    const HBITMAP picture = LoadStartBitmap(path_.c_str());
    if (accepted) *accepted = static_cast<bool>(picture);
    if (picture) {
      ++accepted_;
      const PixelView view = InspectBitmap(picture);
      // The header made it through, so its size is the picture's size.
      const int32_t width = static_cast<int32_t>(GetU32(file, kBiWidth));
      const int32_t height = static_cast<int32_t>(GetU32(file, kBiHeight));
      const int64_t rows = height < 0 ? -int64_t{height} : height;
      if (!view.rgb || view.width != width || view.height != rows) {
        ADD_FAILURE() << what << ": accepted, but the bitmap is " << view.width << "x"
                      << view.height;
        DeleteObject(picture);
        return false;
      }
    }
    Draw(picture);

    const FileIoCounts io = CountFileIo();
    const LiveObjectCounts live = CountLiveObjects();
    if (io.openFiles != files_.openFiles || io.liveBlocks != files_.liveBlocks ||
        io.lockedBlocks != files_.lockedBlocks || live.contexts != objects_.contexts ||
        live.bitmaps != objects_.bitmaps || live.palettes != objects_.palettes ||
        live.brushes != objects_.brushes) {
      ADD_FAILURE() << what << ": something outlived the load and the drawing";
      return false;
    }
    return true;
  }

  void Draw(HBITMAP picture) { DrawStartPicture(picture, kCanvasSides[cases_ % 4], palette_); }

  int cases_ = 0;
  int accepted_ = 0;

 private:
  HPALETTE palette_{};
  TempFolder folder_{"quill-mutation"};
  std::string dir_ = folder_.Path();
  std::string path_;
  LiveObjectCounts objects_;
  FileIoCounts files_;
};

// Where the bits start and how many bytes of them a whole picture needs
// (two for a run-length stream, which needs at least its end mark).
size_t NeededBytes(const Seed& seed) {
  const size_t offset = GetU32(seed.file, kOffBits);
  if (seed.runLength) return offset + 2;
  return seed.file.size();  // the seeds are exactly as long as their parts
}

TEST_F(MutationTest, EverySeedLoadsWhole) {
  for (const Seed& seed : Seeds()) {
    bool accepted = false;
    EXPECT_TRUE(LoadAndDraw(seed.file, seed.name, &accepted));
    EXPECT_TRUE(accepted) << seed.name;
  }
}

// Every length up to the end of the colour table and some beyond, then a
// spread over the rest: a file too short for its picture is refused.
TEST_F(MutationTest, ShortenedFilesAreRefused) {
  for (const Seed& seed : Seeds()) {
    const size_t size = seed.file.size();
    std::set<size_t> lengths;
    const size_t dense = std::min(size, size_t{GetU32(seed.file, kOffBits)} + 64);
    for (size_t n = 0; n < dense; ++n) lengths.insert(n);
    for (size_t k = 1; k < 64; ++k) lengths.insert(dense + (size - dense) * k / 64);
    for (size_t back = 1; back <= 8 && back <= size; ++back) lengths.insert(size - back);
    for (const size_t n : lengths) {
      const std::string what = seed.name + " cut to " + std::to_string(n);
      const Bytes cut(seed.file.begin(), seed.file.begin() + static_cast<ptrdiff_t>(n));
      bool accepted = false;
      if (!LoadAndDraw(cut, what, &accepted)) return;
      if (n < NeededBytes(seed)) {
        EXPECT_FALSE(accepted) << what;
      }
    }
  }
}

// Each header field at the values a broken or hostile writer would leave.
TEST_F(MutationTest, HeaderFieldsAtEdgeValues) {
  struct Field {
    const char* name;
    size_t at;
    bool wide;
  };
  const Field fields[] = {
      {"bfOffBits", kOffBits, true},       {"biSize", kBiSize, true},
      {"biWidth", kBiWidth, true},         {"biHeight", kBiHeight, true},
      {"biPlanes", kBiPlanes, false},      {"biBitCount", kBiBitCount, false},
      {"biCompression", kBiCompression, true}, {"biSizeImage", kBiSizeImage, true},
      {"biClrUsed", kBiClrUsed, true},     {"biClrImportant", kBiClrImportant, true},
  };
  for (const Seed& seed : Seeds()) {
    for (const Field& field : fields) {
      const uint32_t original = field.wide ? GetU32(seed.file, field.at)
                                           : (seed.file[field.at] | (seed.file[field.at + 1] << 8));
      std::vector<uint32_t> values = {0,          1,          2,          3,
                                      4,          5,          8,          16,
                                      24,         32,         255,        256,
                                      257,        16384,      16385,      65535,
                                      65536,      0x40000000, 0x7FFFFFFF, 0x80000000,
                                      0x80000001, 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFC000};
      for (const uint32_t delta : {1u, 2u, 3u, 4u, 14u, 40u, 1024u}) {
        values.push_back(original + delta);
        values.push_back(original - delta);
      }
      values.push_back(original * 2);
      values.push_back(0u - original);
      for (const uint32_t value : values) {
        Bytes file = seed.file;
        if (field.wide) {
          PutU32(file, field.at, value);
        } else {
          PutU16(file, field.at, static_cast<uint16_t>(value));
        }
        const std::string what =
            seed.name + " " + field.name + "=" + std::to_string(static_cast<int64_t>(
                                                     static_cast<int32_t>(value)));
        if (!LoadAndDraw(file, what)) return;
      }
    }
  }
}

// Width and height together: sizes whose product or padding is what goes
// wrong, against every seed's bits.
TEST_F(MutationTest, WidthAndHeightTogether) {
  const uint32_t sides[] = {1,     2,     3,      450,        451,        16384,
                            16385, 65536, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFC000};
  for (const Seed& seed : Seeds()) {
    for (const uint32_t width : sides) {
      for (const uint32_t height : sides) {
        Bytes file = seed.file;
        PutU32(file, kBiWidth, width);
        PutU32(file, kBiHeight, height);
        if (!LoadAndDraw(file, seed.name + " " + std::to_string(width) + "x" +
                                   std::to_string(static_cast<int32_t>(height)))) {
          return;
        }
      }
    }
  }
}

// A seed's bit count and compression traded for another's, so that bits
// of one layout are read as another.
TEST_F(MutationTest, FormatsReadAsOtherFormats) {
  const std::vector<Seed> seeds = Seeds();
  for (const Seed& seed : seeds) {
    for (const Seed& other : seeds) {
      for (const uint32_t compression : {BI_RGB, BI_RLE8, BI_RLE4, uint32_t{3}}) {
        Bytes file = seed.file;
        PutU16(file, kBiBitCount, static_cast<uint16_t>(other.file[kBiBitCount]));
        PutU32(file, kBiCompression, compression);
        if (!LoadAndDraw(file, seed.name + " as " + other.name + " compression " +
                                   std::to_string(compression))) {
          return;
        }
      }
    }
  }
}

// Random bytes changed, mostly in the headers and colour table, with a
// fixed seed so that a failure can be run again.
TEST_F(MutationTest, RandomByteFlips) {
  std::mt19937 random(0x51A7F00D);
  for (const Seed& seed : Seeds()) {
    const size_t size = seed.file.size();
    const size_t front = std::min(size, size_t{GetU32(seed.file, kOffBits)} + 32);
    for (int round = 0; round < 300; ++round) {
      Bytes file = seed.file;
      const int changes = 1 + static_cast<int>(random() % 8);
      for (int c = 0; c < changes; ++c) {
        // Past the file type, which only decides refusal.
        const size_t span = random() % 4 == 0 ? size : front;
        const size_t at = 2 + random() % (span - 2);
        if (random() % 2) {
          file[at] ^= static_cast<BYTE>(1u << (random() % 8));
        } else {
          file[at] = static_cast<BYTE>(random());
        }
      }
      if (!LoadAndDraw(file, seed.name + " flip round " + std::to_string(round))) return;
    }
  }
}

// Run-length streams that break their rules, with what becomes of them:
// a stream that runs out before its end is refused, one that reaches past
// the picture is cut at its edge.
TEST_F(MutationTest, BrokenRunLengthStreams) {
  struct Stream {
    const char* name;
    Bytes bytes;
    bool accepted;
  };
  Bytes longLiteral = {0, 255};
  longLiteral.resize(2 + 256, 0x0B);
  longLiteral.insert(longLiteral.end(), {0, 1});
  Bytes manyLines;
  for (int i = 0; i < 40; ++i) manyLines.insert(manyLines.end(), {255, 3, 0, 0});
  const std::vector<Stream> streams = {
      {"empty", {}, false},
      {"one byte", {0}, false},
      {"end mark only", {0, 1}, true},
      {"ends in a row", {3, 1}, false},
      {"ends after a line", {3, 1, 0, 0}, false},
      {"escape without its code", {2, 1, 0}, false},
      {"delta cut short", {0, 2, 1}, false},
      {"delta with nothing after", {0, 2}, false},
      {"delta past the right edge", {0, 2, 255, 0, 4, 2, 0, 1}, true},
      {"delta past the top", {0, 2, 0, 255, 4, 2, 0, 1}, true},
      {"delta past both", {0, 2, 255, 255}, true},
      {"deltas walking off the top", {0, 2, 1, 1, 0, 2, 1, 1, 0, 2, 1, 1, 0, 2, 1, 1}, true},
      {"literal past the end", {0, 200, 1, 2, 3}, false},
      {"literal missing its padding", {0, 3, 1, 2, 3}, false},
      {"literal of 255 past the edge", longLiteral, true},
      {"runs far past the edge", {255, 1, 255, 2, 255, 3, 0, 1}, true},
      {"lines past the top", manyLines, true},
      {"end of line past the top", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
      {"end mark after the top", {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, true},
  };
  for (const uint16_t bitCount : {uint16_t{8}, uint16_t{4}}) {
    const uint32_t compression = bitCount == 8 ? BI_RLE8 : BI_RLE4;
    for (const Stream& stream : streams) {
      const std::string what =
          std::string(stream.name) + (bitCount == 8 ? " (RLE8)" : " (RLE4)");
      const Bytes file = MakeDib(8, 4, bitCount, compression, 16, stream.bytes);
      bool accepted = false;
      if (!LoadAndDraw(file, what, &accepted)) return;
      EXPECT_EQ(accepted, stream.accepted) << what;
    }
  }
}

// Random streams in which escapes are common, over small pictures of many
// shapes.
TEST_F(MutationTest, RandomRunLengthStreams) {
  std::mt19937 random(0x0BADC0DE);
  for (int round = 0; round < 1500; ++round) {
    const bool four = round % 2 == 1;
    const int width = 1 + static_cast<int>(random() % 40);
    const int height = 1 + static_cast<int>(random() % 40);
    Bytes stream;
    const int codes = static_cast<int>(random() % 64);
    for (int c = 0; c < codes; ++c) {
      const uint32_t kind = random() % 8;
      if (kind < 3) {  // an escape: end of line, end, delta or a literal
        stream.push_back(0);
        stream.push_back(static_cast<BYTE>(random() % 2 ? random() % 3 : random()));
      } else {
        stream.push_back(static_cast<BYTE>(random()));
        stream.push_back(static_cast<BYTE>(random()));
      }
    }
    if (random() % 2) stream.insert(stream.end(), {0, 1});
    const Bytes file =
        MakeDib(width, height, four ? 4 : 8, four ? BI_RLE4 : BI_RLE8, random() % 17, stream);
    if (!LoadAndDraw(file, "random stream " + std::to_string(round))) return;
  }
}

}  // namespace
