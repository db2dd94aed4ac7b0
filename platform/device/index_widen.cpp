/*
 * Turns a row of 8-bit indices into 32-bit screen pixels through a column map and a colour table,
 * 64 at a time where the processor can and one by one elsewhere. PrepareIndexWidening must run
 * first for a stretch: it splits the colours into byte planes and lays out a permute selector per
 * chunk, which the row functions only read. Both row functions cut their range alike, into a
 * scalar head, whole chunks and a scalar tail.
 */
#include "platform/device/index_widen.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUILL_INDEX_WIDEN 1
#endif

namespace device {
namespace {

constexpr size_t kChunk = 64;

void WidenScalar(const int* columns, const uint8_t* in, const uint32_t* colours, size_t from,
                 size_t to, uint32_t* out) {
  for (size_t k = from; k < to; ++k) out[k - from] = colours[in[columns[k]]];
}

#ifdef QUILL_INDEX_WIDEN
// The 64 indices chunk c reads from the source row `in`, in the order of
// the lanes (below).
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) inline __m512i ChunkIndices(
    const IndexWidening& w, const uint8_t* in, int width, size_t c) {
  const int base = w.chunkFirst[c];
  const int available = width - base;
  // Near the row's right edge fewer than 64 bytes follow the chunk's first column, and the mask
  // keeps the load from reading past the row: with width 100 and base 60, the low 40 bits are set.
  // The full mask is a separate case because shifting a 64-bit value by 64 is undefined.
  const __mmask64 valid = available >= 64 ? ~__mmask64{0} : (__mmask64{1} << available) - 1;
  const __m512i source = _mm512_maskz_loadu_epi8(valid, in + base);
  const __m512i select = _mm512_loadu_si512(w.select.data() + kChunk * c);
  return _mm512_mask_permutexvar_epi8(_mm512_setzero_si512(), ~__mmask64{0}, select, source);
}

// The chunks first ... last - 1 of a row into out[0 ...]. The byte
// unpacks that put blue, green, red and zero together work within 128-bit
// lanes, so lane byte P of the looked-up indices ends up as pixel
// 16 * q + 4 * j + e where P = 16 * j + 4 * q + e; the selectors are laid
// out for that (PrepareIndexWidening), and the pixels come out in order.
// With `shown`, a chunk whose indices are those `shown` read from `before`
// is skipped (WidenIndexRowOver).
// Returns the chunks left.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) size_t WidenChunks(
    const IndexWidening& w, const uint8_t* in, int width, size_t first, size_t last,
    uint32_t* out, const IndexWidening* shown = nullptr, const uint8_t* before = nullptr) {
  size_t left = 0;
#define QUILL_TABLE(plane, part) _mm512_loadu_si512(w.planes[plane] + 64 * (part))
  const __m512i b0 = QUILL_TABLE(0, 0), b1 = QUILL_TABLE(0, 1);
  const __m512i b2 = QUILL_TABLE(0, 2), b3 = QUILL_TABLE(0, 3);
  const __m512i g0 = QUILL_TABLE(1, 0), g1 = QUILL_TABLE(1, 1);
  const __m512i g2 = QUILL_TABLE(1, 2), g3 = QUILL_TABLE(1, 3);
  const __m512i r0 = QUILL_TABLE(2, 0), r1 = QUILL_TABLE(2, 1);
  const __m512i r2 = QUILL_TABLE(2, 2), r3 = QUILL_TABLE(2, 3);
#undef QUILL_TABLE
  const __m512i zero = _mm512_setzero_si512();
  for (size_t c = first; c < last; ++c, out += kChunk) {
    const __m512i index = ChunkIndices(w, in, width, c);
    // Each row is read through its own stretch's selectors, and the indices are compared, not the
    // colours. The loop header still moves `out` past a skipped chunk.
    if (shown && _mm512_cmpneq_epi8_mask(index, ChunkIndices(*shown, before, width, c)) == 0) {
      ++left;
      continue;
    }
    // The two-register permute uses only the low seven bits of an index, so the top bit chooses
    // between the table's halves. Index 200 looks up entry 72 of the upper half, which is byte 8
    // of part 3.
    const __mmask64 high = _mm512_movepi8_mask(index);
    const __m512i blue = _mm512_mask_blend_epi8(high, _mm512_permutex2var_epi8(b0, index, b1),
                                                _mm512_permutex2var_epi8(b2, index, b3));
    const __m512i green = _mm512_mask_blend_epi8(high, _mm512_permutex2var_epi8(g0, index, g1),
                                                 _mm512_permutex2var_epi8(g2, index, g3));
    const __m512i red = _mm512_mask_blend_epi8(high, _mm512_permutex2var_epi8(r0, index, r1),
                                               _mm512_permutex2var_epi8(r2, index, r3));
    const __m512i bgLow = _mm512_unpacklo_epi8(blue, green);
    const __m512i bgHigh = _mm512_unpackhi_epi8(blue, green);
    // The zero becomes the top byte of each pixel, so chunks agree with WidenScalar's pixels only
    // while the colours have a zero top byte too.
    const __m512i rzLow = _mm512_unpacklo_epi8(red, zero);
    const __m512i rzHigh = _mm512_unpackhi_epi8(red, zero);
    _mm512_storeu_si512(out, _mm512_unpacklo_epi16(bgLow, rzLow));
    _mm512_storeu_si512(out + 16, _mm512_unpackhi_epi16(bgLow, rzLow));
    _mm512_storeu_si512(out + 32, _mm512_unpacklo_epi16(bgHigh, rzHigh));
    _mm512_storeu_si512(out + 48, _mm512_unpackhi_epi16(bgHigh, rzHigh));
  }
  return left;
}
#endif

}  // namespace

bool CanWidenIndices() {
#ifdef QUILL_INDEX_WIDEN
  // Tested once and kept, since the row functions ask for every row. All three features are
  // needed, as WidenChunks is compiled for them together.
  static const bool can = __builtin_cpu_supports("avx512f") &&
                          __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512vbmi");
  return can;
#else
  return false;
#endif
}

void PrepareIndexWidening(IndexWidening& w, const std::vector<int>& columns,
                          const uint32_t* colours) {
  for (int i = 0; i < 256; ++i) {
    w.planes[0][i] = static_cast<uint8_t>(colours[i]);
    w.planes[1][i] = static_cast<uint8_t>(colours[i] >> 8);
    w.planes[2][i] = static_cast<uint8_t>(colours[i] >> 16);
  }
  // Columns after the last whole chunk get no selector: 200 columns make 3 chunks, and the last 8
  // are left to WidenScalar.
  const size_t chunks = columns.size() / kChunk;
  w.chunkFirst.resize(chunks);
  w.select.resize(chunks * kChunk);
  for (size_t c = 0; c < chunks; ++c) {
    const int* chunk = columns.data() + c * kChunk;
    w.chunkFirst[c] = chunk[0];
    for (size_t p = 0; p < kChunk; ++p) {
      const size_t j = p / 16, q = p % 16 / 4, e = p % 4;
      // The permute uses six bits of this offset, so it must stay within 0 ... 63, which columns
      // stepping by 0 or 1 ensure. Byte p = 4 (j = 0, q = 1, e = 0) serves pixel 16, and p = 16
      // serves pixel 4.
      w.select[c * kChunk + p] = static_cast<uint8_t>(chunk[16 * q + 4 * j + e] - chunk[0]);
    }
  }
}

void WidenIndexRow(const IndexWidening& w, const int* columns, const uint8_t* in, int width,
                   const uint32_t* colours, size_t from, size_t to, uint32_t* out) {
#ifdef QUILL_INDEX_WIDEN
  // The whole chunks inside [from, to) at once, the ends one by one.
  const size_t first = (from + kChunk - 1) / kChunk;
  // With from = 10 and to = 200, chunks 1 and 2 are widened whole, starting at out + 54, and
  // columns 10 ... 63 and 192 ... 199 singly. A range holding no whole chunk has first >= last and
  // goes entirely to the scalar loop.
  const size_t last = std::min(to / kChunk, w.chunkFirst.size());
  if (CanWidenIndices() && first < last) {
    WidenScalar(columns, in, colours, from, first * kChunk, out);
    WidenChunks(w, in, width, first, last, out + (first * kChunk - from));
    WidenScalar(columns, in, colours, last * kChunk, to, out + (last * kChunk - from));
    return;
  }
#endif
  WidenScalar(columns, in, colours, from, to, out);
}

size_t WidenIndexRowOver(const IndexWidening& w, const IndexWidening& shown, const int* columns,
                         const uint8_t* in, const uint8_t* before, int width,
                         const uint32_t* colours, size_t from, size_t to, uint32_t* out) {
#ifdef QUILL_INDEX_WIDEN
  const size_t first = (from + kChunk - 1) / kChunk;
  // Chunk c covers the same destination columns in both stretches; the smaller count keeps either
  // one's tables from being read past their end.
  const size_t last = std::min({to / kChunk, w.chunkFirst.size(), shown.chunkFirst.size()});
  if (CanWidenIndices() && first < last) {
    WidenScalar(columns, in, colours, from, first * kChunk, out);
    const size_t left =
        WidenChunks(w, in, width, first, last, out + (first * kChunk - from), &shown, before);
    WidenScalar(columns, in, colours, last * kChunk, to, out + (last * kChunk - from));
    return left;
  }
#endif
  static_cast<void>(shown);
  static_cast<void>(before);
  WidenScalar(columns, in, colours, from, to, out);
  return 0;
}

}  // namespace device
