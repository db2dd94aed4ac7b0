// Eight destination pixels of an enlargement read at most eight consecutive
// source pixels, starting at the first one's column: one unaligned load and
// one permute by the columns relative to that one give all eight.
#include "platform/device/widen_row.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUILL_WIDEN_AVX2 1
#endif

namespace device {
namespace {

void WidenScalar(const uint32_t* from, const int* columns, size_t count, uint32_t* out) {
  for (size_t i = 0; i < count; ++i) out[i] = from[columns[i]];
}

#ifdef QUILL_WIDEN_AVX2
__attribute__((target("avx2"))) void WidenAvx2(const uint32_t* from, const int* columns,
                                               size_t count, uint32_t* out) {
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const int base = columns[i];
    const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + i));
    const __m256i within = _mm256_sub_epi32(at, _mm256_set1_epi32(base));
    const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + base));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                        _mm256_permutevar8x32_epi32(pixels, within));
  }
  WidenScalar(from, columns + i, count - i, out + i);
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

}  // namespace

void WidenRow(const uint32_t* from, const int* columns, size_t count, uint32_t* out) {
#ifdef QUILL_WIDEN_AVX2
  if (HasAvx2()) {
    WidenAvx2(from, columns, count, out);
    return;
  }
#endif
  WidenScalar(from, columns, count, out);
}

}  // namespace device
