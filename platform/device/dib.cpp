// Device bitmaps from device-independent bitmaps in memory. The header comes
// from a file, so every size and offset is checked against the bytes the
// caller says are there before anything is read, in 64-bit arithmetic; a
// picture that does not fit is refused as a whole.
#include <cstring>
#include <vector>

#include "platform/device/device_state.h"

using namespace device;

namespace {

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr size_t kInfoHeaderBytes = 40;

uint32_t ReadU32(const BYTE* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) |
         (uint32_t{p[3]} << 24);
}
uint16_t ReadU16(const BYTE* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

struct DibFormat {
  int width = 0;
  int height = 0;  // rows, always positive
  bool bottomUp = true;
  int bitCount = 0;
  DWORD compression = BI_RGB;
  int tableEntries = 0;  // colour table entries read (bit counts up to 8)
};

bool ParseHeader(const BYTE* header, size_t headerBytes, DibFormat& f) {
  if (!header || headerBytes < kInfoHeaderBytes) return false;
  if (ReadU32(header) != kInfoHeaderBytes) return false;
  const int64_t width = static_cast<int32_t>(ReadU32(header + 4));
  const int64_t height = static_cast<int32_t>(ReadU32(header + 8));
  const uint16_t planes = ReadU16(header + 12);
  const uint16_t bitCount = ReadU16(header + 14);
  const DWORD compression = ReadU32(header + 16);
  const DWORD clrUsed = ReadU32(header + 32);

  const int64_t rows = height < 0 ? -height : height;
  if (width < 1 || width > kMaxSide || rows < 1 || rows > kMaxSide) return false;
  if (width * rows > kMaxPixels) return false;
  if (planes != 1) return false;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) {
    return false;
  }
  // Run-length pictures are stored bottom-up only.
  const bool rle = (compression == BI_RLE8 && bitCount == 8) ||
                   (compression == BI_RLE4 && bitCount == 4);
  if (compression != BI_RGB && !(rle && height > 0)) return false;

  f.width = static_cast<int>(width);
  f.height = static_cast<int>(rows);
  f.bottomUp = height > 0;
  f.bitCount = bitCount;
  f.compression = compression;
  if (bitCount <= 8) {
    if (clrUsed > 256) return false;
    const int full = 1 << bitCount;
    f.tableEntries = clrUsed == 0 || clrUsed > static_cast<DWORD>(full)
                         ? full
                         : static_cast<int>(clrUsed);
  }
  return true;
}

// Colour table entries as screen pixels; indices beyond the table are black.
void ReadColourTable(const BYTE* table, int entries, uint32_t (&colours)[256]) {
  for (uint32_t& c : colours) c = 0;
  for (int i = 0; i < entries; ++i) {
    const BYTE* q = table + 4 * static_cast<size_t>(i);
    colours[i] = ScreenRgb(q[2], q[1], q[0]);
  }
}

uint32_t* RowOf(Surface& s, const DibFormat& f, int storedRow) {
  const int y = f.bottomUp ? f.height - 1 - storedRow : storedRow;
  return s.rgb.data() + static_cast<size_t>(y) * s.width;
}

// Rows are padded to 32 bits.
uint64_t StrideOf(const DibFormat& f) {
  return (static_cast<uint64_t>(f.width) * f.bitCount + 31) / 32 * 4;
}
uint64_t UncompressedBytes(const DibFormat& f) {
  return StrideOf(f) * static_cast<uint64_t>(f.height);
}

bool DecodeUncompressed(const DibFormat& f, const uint32_t (&colours)[256], const BYTE* bits,
                        size_t bitsBytes, Surface& s) {
  const uint64_t stride = StrideOf(f);
  if (UncompressedBytes(f) > bitsBytes) return false;
  for (int r = 0; r < f.height; ++r) {
    const BYTE* in = bits + stride * r;
    uint32_t* out = RowOf(s, f, r);
    switch (f.bitCount) {
      case 1:
        for (int x = 0; x < f.width; ++x) out[x] = colours[(in[x >> 3] >> (7 - (x & 7))) & 1];
        break;
      case 4:
        for (int x = 0; x < f.width; ++x) {
          out[x] = colours[(in[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F];
        }
        break;
      case 8:
        for (int x = 0; x < f.width; ++x) out[x] = colours[in[x]];
        break;
      case 24:
        for (int x = 0; x < f.width; ++x, in += 3) out[x] = ScreenRgb(in[2], in[1], in[0]);
        break;
      case 32:
        for (int x = 0; x < f.width; ++x, in += 4) out[x] = ScreenRgb(in[2], in[1], in[0]);
        break;
    }
  }
  return true;
}

// Run-length pictures (8 or 4 bits per pixel). Runs that reach past the
// right edge are cut there; pixels a delta skips stay black. A stream that
// ends before its end-of-picture mark or the end of its last line is
// refused.
bool DecodeRunLength(const DibFormat& f, const uint32_t (&colours)[256], const BYTE* bits,
                     size_t bitsBytes, Surface& s) {
  const bool four = f.bitCount == 4;
  size_t at = 0;
  int64_t x = 0;
  int64_t row = 0;  // stored row: 0 is the bottom one
  auto put = [&](int index) {
    if (x < f.width && row < f.height) RowOf(s, f, static_cast<int>(row))[x] = colours[index];
    ++x;
  };
  while (at + 2 <= bitsBytes) {
    const BYTE count = bits[at];
    const BYTE value = bits[at + 1];
    at += 2;
    if (count > 0) {
      for (int i = 0; i < count; ++i) {
        put(four ? (i & 1 ? value & 0x0F : value >> 4) : value);
      }
      continue;
    }
    switch (value) {
      case 0:  // end of line
        x = 0;
        ++row;
        break;
      case 1:  // end of picture
        return true;
      case 2:  // delta
        if (at + 2 > bitsBytes) return false;
        x += bits[at];
        row += bits[at + 1];
        at += 2;
        break;
      default: {  // a literal run of `value` pixels, padded to a 16-bit boundary
        const size_t bytes = four ? (value + 1u) / 2 : value;
        const size_t padded = (bytes + 1) & ~size_t{1};
        if (padded > bitsBytes - at) return false;
        for (int i = 0; i < value; ++i) {
          put(four ? (i & 1 ? bits[at + i / 2] & 0x0F : bits[at + i / 2] >> 4) : bits[at + i]);
        }
        at += padded;
        break;
      }
    }
    if (row >= f.height) return true;  // the rest would fall outside the picture
  }
  return false;
}

}  // namespace

HBITMAP CreateDIBitmap(HDC dc, const BYTE* header, size_t headerBytes, DWORD initFlags,
                       const BYTE* bits, size_t bitsBytes, const BYTE* info, UINT usage) {
  Device& d = TheDevice();
  if (!d.contexts.Get(dc) || usage != DIB_RGB_COLORS) return {};
  DibFormat f;
  if (!ParseHeader(header, headerBytes, f)) return {};

  // Everything that can be checked before the pixels are decoded is
  // checked before memory is taken for them.
  uint32_t colours[256];
  const bool init = (initFlags & CBM_INIT) != 0;
  if (init) {
    // The colour table is only known to be readable inside the header block.
    if (!bits || (info && info != header)) return {};
    const uint64_t tableEnd = kInfoHeaderBytes + 4 * static_cast<uint64_t>(f.tableEntries);
    if (tableEnd > headerBytes) return {};
    if (f.compression == BI_RGB && UncompressedBytes(f) > bitsBytes) return {};
    ReadColourTable(header + kInfoHeaderBytes, f.tableEntries, colours);
  }
  auto bitmap = std::make_unique<Bitmap>();
  if (!MakeSurface(bitmap->surface, f.width, f.height, PixelFormat::Rgb32)) return {};
  if (init) {
    const bool decoded = f.compression == BI_RGB
                             ? DecodeUncompressed(f, colours, bits, bitsBytes, bitmap->surface)
                             : DecodeRunLength(f, colours, bits, bitsBytes, bitmap->surface);
    if (!decoded) return {};
  }
  return d.bitmaps.Add(std::move(bitmap));
}
