// Device bitmaps from DIBs: each supported format against literal pictures,
// and malformed headers, which must be refused without a read past either
// buffer (the buffers are exactly as long as stated, so a sanitizer build
// catches a stray read).
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "device_fixture.h"

namespace {

using Bytes = std::vector<BYTE>;

// Stores v low byte first whatever the host's byte order. The buffer must already reach at + 4,
// since nothing here grows it.
void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<BYTE>(v >> (8 * i));
}
void Put16(Bytes& b, size_t at, uint16_t v) {
  b[at] = static_cast<BYTE>(v);
  b[at + 1] = static_cast<BYTE>(v >> 8);
}

// An information header followed by a colour table of 0x00RRGGBB colours.
Bytes Header(int32_t width, int32_t height, uint16_t bitCount, const std::vector<uint32_t>& table,
             uint32_t compression = 0, uint32_t clrUsed = 0) {
  // Everything not set below stays zero, including the fourth byte of each table entry.
  Bytes b(40 + 4 * table.size(), 0);
  Put32(b, 0, 40);
  Put32(b, 4, static_cast<uint32_t>(width));
  // A negative height, which means rows stored top-down, goes in as two's complement: -2 becomes
  // 0xFFFFFFFE.
  Put32(b, 8, static_cast<uint32_t>(height));
  Put16(b, 12, 1);
  Put16(b, 14, bitCount);
  Put32(b, 16, compression);
  // Zero stands for the full table of the bit depth, so a shorter table needs its count here:
  // three colours at 8 bits pass 3.
  Put32(b, 32, clrUsed);
  for (size_t i = 0; i < table.size(); ++i) {
    // Table entries are stored blue, green, red: 0x102030 becomes 30 20 10 00.
    b[40 + 4 * i] = static_cast<BYTE>(table[i]);
    b[41 + 4 * i] = static_cast<BYTE>(table[i] >> 8);
    b[42 + 4 * i] = static_cast<BYTE>(table[i] >> 16);
  }
  return b;
}

class DibTest : public DeviceTest {
 protected:
  // Copies into blocks of exactly the stated sizes before the call.
  HBITMAP Make(const Bytes& header, size_t headerBytes, const Bytes& bits, size_t bitsBytes,
               DWORD init = CBM_INIT) {
    // A vector may own spare capacity behind its data, where a stray read would go unnoticed; a
    // heap block of the exact size has none.
    auto h = std::make_unique<BYTE[]>(headerBytes);
    auto p = std::make_unique<BYTE[]>(bitsBytes ? bitsBytes : 1);
    std::memcpy(h.get(), header.data(), std::min(headerBytes, header.size()));
    std::memcpy(p.get(), bits.data(), std::min(bitsBytes, bits.size()));
    // The header block is passed twice on purpose: the call refuses a second pointer that differs
    // from the first, even over equal bytes.
    return CreateDIBitmap(screen, h.get(), headerBytes, init, p.get(), bitsBytes, h.get(),
                          DIB_RGB_COLORS);
  }
  HBITMAP Make(const Bytes& header, const Bytes& bits) {
    return Make(header, header.size(), bits, bits.size());
  }
  static std::vector<uint32_t> Rgb(HBITMAP b) {
    const PixelView v = InspectBitmap(b);
    // A bitmap without colours gives an empty vector, so the comparison fails instead of reading
    // through null.
    if (!v.rgb) return {};
    return {v.rgb, v.rgb + static_cast<size_t>(v.width) * v.height};
  }
};

// The three bytes of each colour differ, so swapped channels show up as a wrong value.
constexpr uint32_t A = 0x102030, B = 0x405060, C = 0x708090;

TEST_F(DibTest, EachFormatGivesItsPictureTopRowFirst) {
  // Uncompressed rows are padded to four bytes. In the first case 0x40 is the bits 0, 1 and gives
  // the bottom row A, B; 0x80 gives the top row B, A. In the run-length cases, pixels the stream
  // never writes are 0, not table entry 0. The RLE4 run 3, 0x12 gives B, C, B; its literal run
  // then holds 2, 0, 1, but only the 2 fits in the width of four and the rest is dropped.
  const struct {
    const char* name;
    Bytes header;
    Bytes bits;
    std::vector<uint32_t> expected;  // rows top to bottom
  } cases[] = {
      {"1 bit, bottom-up", Header(2, 2, 1, {A, B}), {0x40, 0, 0, 0, 0x80, 0, 0, 0}, {B, A, A, B}},
      {"4 bits, a short table", Header(3, 2, 4, {A, B, C}, 0, 3),
       {0x12, 0x00, 0, 0, 0x20, 0x10, 0, 0},
       {C, A, B, B, C, A}},
      {"8 bits, top-down", Header(2, -2, 8, {A, B, C}, 0, 3), {0, 1, 0, 0, 1, 2, 0, 0},
       {A, B, B, C}},
      {"8 bits, a pixel beyond the table is black", Header(2, 1, 8, {A, B}, 0, 2),
       {1, 5, 0, 0}, {B, 0}},
      {"24 bits, bottom-up", Header(1, 2, 24, {}), {3, 2, 1, 0, 6, 5, 4, 0},
       {0x040506, 0x010203}},
      {"32 bits, top-down", Header(2, -1, 32, {}), {3, 2, 1, 0xFF, 6, 5, 4, 0},
       {0x010203, 0x040506}},
      {"RLE8: a run, a literal run, end of line and picture", Header(4, 2, 8, {A, B, C}, 1, 3),
       {3, 1, 0, 0, 0, 3, 2, 0, 1, 0, 0, 1},
       {C, A, B, 0, B, B, B, 0}},
      {"RLE8: a delta skips pixels", Header(3, 2, 8, {A, B, C}, 1, 3),
       {0, 2, 1, 1, 1, 2, 0, 1},
       {0, C, 0, 0, 0, 0}},
      {"RLE4: runs alternate two nibbles", Header(4, 1, 4, {A, B, C}, 2, 3),
       {3, 0x12, 0, 3, 0x20, 0x10, 0, 1},
       {B, C, B, C}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HBITMAP b = Make(c.header, c.bits);
    ASSERT_TRUE(b);
    EXPECT_EQ(Rgb(b), c.expected);
  }
}

TEST_F(DibTest, MalformedHeadersAreRefusedAsAWhole) {
  const Bytes goodHeader = Header(2, 2, 8, {A, B, C}, 0, 3);
  const Bytes goodBits = {0, 1, 0, 0, 1, 2, 0, 0};
  // The unchanged input must be accepted, or the refusals below would prove nothing about the
  // change each case makes.
  ASSERT_TRUE(Make(goodHeader, goodBits));
  // The good header is 40 + 3 * 4 = 52 bytes and its pixels two rows of 4, so cutting a single
  // byte from either is already too much. With a colour count of 0 the 8-bit table would need 256
  // * 4 = 1024 bytes where only 12 follow the header.
  const struct {
    const char* name;
    std::function<void(Bytes&)> change;
    size_t headerCut = 0;  // bytes taken off the stated header size
    size_t bitsCut = 0;
  } cases[] = {
      {"header shorter than 40 bytes", nullptr, goodHeader.size() - 39},
      {"colour table cut short", nullptr, 1},
      {"pixel bits one byte short", nullptr, 0, 1},
      {"no pixel bits at all", nullptr, 0, goodBits.size()},
      {"core header size", [](Bytes& h) { Put32(h, 0, 12); }},
      {"larger header size", [](Bytes& h) { Put32(h, 0, 124); }},
      {"zero width", [](Bytes& h) { Put32(h, 4, 0); }},
      {"negative width", [](Bytes& h) { Put32(h, 4, static_cast<uint32_t>(-2)); }},
      {"huge width", [](Bytes& h) { Put32(h, 4, 0x7FFFFFFF); }},
      {"width past the side limit", [](Bytes& h) { Put32(h, 4, 16385); }},
      {"zero height", [](Bytes& h) { Put32(h, 8, 0); }},
      {"height past the side limit", [](Bytes& h) { Put32(h, 8, 16385); }},
      {"top-down past the limit", [](Bytes& h) { Put32(h, 8, static_cast<uint32_t>(-16385)); }},
      {"most negative height", [](Bytes& h) { Put32(h, 8, static_cast<uint32_t>(INT32_MIN)); }},
      {"both sides at the limit", [](Bytes& h) { Put32(h, 4, 16384), Put32(h, 8, 16384); }},
      {"large picture, few bits", [](Bytes& h) { Put32(h, 4, 8000), Put32(h, 8, 8000); }},
      {"two planes", [](Bytes& h) { Put16(h, 12, 2); }},
      {"16 bits per pixel", [](Bytes& h) { Put16(h, 14, 16); }},
      {"2 bits per pixel", [](Bytes& h) { Put16(h, 14, 2); }},
      {"0 bits per pixel", [](Bytes& h) { Put16(h, 14, 0); }},
      {"bit fields", [](Bytes& h) { Put32(h, 16, 3); }},
      {"RLE4 on 8 bits", [](Bytes& h) { Put32(h, 16, 2); }},
      {"RLE8 top-down", [](Bytes& h) { Put32(h, 16, 1), Put32(h, 8, static_cast<uint32_t>(-2)); }},
      {"more than 256 colours", [](Bytes& h) { Put32(h, 32, 257); }},
      {"colour count near 2^32", [](Bytes& h) { Put32(h, 32, 0xFFFFFFFF); }},
      {"table of 256 in a 3-entry block", [](Bytes& h) { Put32(h, 32, 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case keeps one change from leaking into the next.
    Bytes header = goodHeader;
    // The cases with nullptr leave the bytes alone and only understate a length.
    if (c.change) c.change(header);
    EXPECT_FALSE(Make(header, header.size() - c.headerCut, goodBits, goodBits.size() - c.bitsCut));
  }
  // Run-length streams that stop inside the picture, or whose literal run
  // or delta reaches past the end.
  EXPECT_FALSE(Make(Header(4, 2, 8, {A}, 1, 1), {4, 0, 0, 0, 4, 0}));
  // The literal run promises four pixels, but only two bytes follow.
  EXPECT_FALSE(Make(Header(4, 1, 8, {A}, 1, 1), {0, 4, 0, 0}));
  // A delta needs two bytes, right and up, and only one is left.
  EXPECT_FALSE(Make(Header(4, 1, 8, {A}, 1, 1), {0, 2, 1}));
}

TEST_F(DibTest, CallerErrorsAndUninitialisedBitmaps) {
  const Bytes header = Header(2, 2, 24, {});
  // Two rows of 2 * 3 = 6 bytes, each padded to 8, make 16, so the refusals below are not due to
  // missing pixels.
  const Bytes bits(16, 7);
  const Bytes other = header;
  // Equal contents at another address are not enough; both header arguments must be the same
  // pointer.
  EXPECT_FALSE(CreateDIBitmap(screen, header.data(), header.size(), CBM_INIT, bits.data(),
                              bits.size(), other.data(), DIB_RGB_COLORS));
  EXPECT_FALSE(CreateDIBitmap(screen, header.data(), header.size(), CBM_INIT, bits.data(),
                              bits.size(), header.data(), 1));
  // CBM_INIT asks for pixels, so null bits are refused here, while the call without the flag
  // further down accepts them.
  EXPECT_FALSE(CreateDIBitmap(screen, header.data(), header.size(), CBM_INIT, nullptr, 0,
                              header.data(), DIB_RGB_COLORS));
  EXPECT_FALSE(CreateDIBitmap(screen, nullptr, 0, CBM_INIT, bits.data(), bits.size(), nullptr,
                              DIB_RGB_COLORS));
  EXPECT_FALSE(CreateDIBitmap(HDC{}, header.data(), header.size(), CBM_INIT, bits.data(),
                              bits.size(), header.data(), DIB_RGB_COLORS));
  // Without CBM_INIT only the size is taken; the bitmap is black.
  HBITMAP blank = CreateDIBitmap(screen, header.data(), header.size(), 0, nullptr, 0, nullptr,
                                 DIB_RGB_COLORS);
  ASSERT_TRUE(blank);
  EXPECT_EQ(Rgb(blank), std::vector<uint32_t>(4, 0));
}

TEST_F(DibTest, DeviceBitmapColoursMapToTheNearestEntryOfTheCanvasPalette) {
  // (250, 250, 0) is entries 1 and 2 of the canvas palette: the first wins.
  LOGPALETTE256 d{0x300, 3, {}};
  d.palPalEntry[0] = {0, 0, 0, 0};
  d.palPalEntry[1] = {250, 250, 0, 0};
  d.palPalEntry[2] = {250, 250, 0, 0};
  HPALETTE palette = CreatePalette(d);
  // Three pixels in blue, green, red order: (250, 250, 0), (245, 245, 0) and (10, 10, 10), then
  // three bytes of padding.
  HBITMAP picture = Make(Header(3, 1, 24, {}), {0, 250, 250, 0, 245, 245, 10, 10, 10, 0, 0, 0});
  ASSERT_TRUE(picture);
  HDC pictureDc = CreateCompatibleDC(screen);
  SelectObject(pictureDc, picture);
  HDC canvas = Canvas(4, 2);
  // Canvas fills its pixels under the grey palette, so this one must be selected before the
  // stretch for colours to be matched against it.
  SelectPalette(canvas, palette, FALSE);
  EXPECT_TRUE(StretchBlt(canvas, 0, 0, 4, 2, pictureDc, 0, 0, 3, 1, SRCCOPY));
  // Column x reads source column x * 3 / 4, giving 0, 0, 1, 2. The first two colours land on entry
  // 1, and (10, 10, 10) is nearest to black, entry 0.
  EXPECT_EQ(Pixels(canvas), (std::vector<uint8_t>{1, 1, 1, 0, 1, 1, 1, 0}));
  // A device bitmap keeps its colours when shown on the screen.
  BitBlt(screen, 0, 0, 3, 1, pictureDc, 0, 0, SRCCOPY);
  // The second pixel is still (245, 245, 0), not the 250 of the palette entry it matched on the
  // canvas.
  EXPECT_EQ(ScreenPixels()[1], 0xF5F500u);
}

}  // namespace
