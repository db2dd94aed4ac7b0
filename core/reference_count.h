// The truth the deep counts are judged by: the plain escape-time loop
// (z_1 = c, escape test >= 4 before the limit test) with every value at a
// precision of its own, one pixel at a time, no deltas, no shortcuts. For
// the tests and the benchmarks (library quill_reference); no part of the
// program.
#pragma once

#include <cstdint>

#include "core/deep_view.h"

// The count of pixel (column, row) of `view` (column 0 on the low edge, the
// last on the high one) at `bits`.
int32_t ReferenceCount(const DeepView& view, int32_t width, int32_t height, int32_t column,
                       int32_t row, int32_t limit, mpfr_prec_t bits);

// A point of the boundary: c with z_{k+p}(c) = z_k(c), by Newton's method
// from (re, im) at `bits`. False if it does not settle.
bool MisiurewiczPoint(long double re, long double im, int k, int p, mpfr_prec_t bits,
                      BigReal& x, BigReal& y);
