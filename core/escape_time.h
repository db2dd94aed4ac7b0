// The arithmetic of the saver: points and regions of the plane, the escape-time
// count, the count-to-index rule and the view of a pixel rectangle.
//
// Everything here is 80-bit long double in exactly the order of operations the
// saved parameter files were produced with; reordering a single sum changes
// the last digits of every saved view. Keep the expressions as written.
#pragma once

#include <cstdint>

struct ComplexPoint {
  long double Re;
  long double Im;
};

// Y grows downwards with the canvas row and is the negated imaginary part:
// row 0 lies on YLow and shows the imaginary part -YLow.
struct ViewRect {
  long double XLow;
  long double XHigh;
  long double YLow;
  long double YHigh;
};

inline void SetComplexPoint(ComplexPoint& point, long double re, long double im) {
  point.Re = re;
  point.Im = im;
}

// Pixel-to-plane rule: the product first, then the low edge; the imaginary
// part is negated last. Canvas coordinates are 16-bit; a render's pictures
// may be wider, and any int converts exactly.
inline long double PixelRe(int32_t column, long double stepX, const ViewRect& view) {
  return static_cast<long double>(column) * stepX + view.XLow;
}
inline long double PixelIm(int32_t row, long double stepY, const ViewRect& view) {
  return -(static_cast<long double>(row) * stepY + view.YLow);
}

// The iteration from z_n = (zr, zi), a value that has neither escaped nor
// reached the limit (n < maxIterations), on to its count.
inline int16_t ContinueEscapeCount(long double zr, long double zi, ComplexPoint c, int16_t n,
                                   int16_t maxIterations) {
  for (;;) {
    const long double newRe = (zr - zi) * (zr + zi) + c.Re;
    const long double newIm = zr * 2 * zi + c.Im;
    zr = newRe;
    zi = newIm;
    ++n;
    if (zr * zr + zi * zi >= 4) break;
    if (n == maxIterations) break;
  }
  return n;
}

// The iteration starts at c itself with n = 1; the escape test (>= 4 on the
// squared modulus) comes before the limit test, so the smallest result is 2.
// maxIterations must be at least 2.
inline int16_t EscapeCountWithLimit(ComplexPoint c, int16_t maxIterations) {
  return ContinueEscapeCount(c.Re, c.Im, c, 1, maxIterations);
}

struct CountPair {
  int16_t First;
  int16_t Second;
};

// Two counts in one loop, each equal to EscapeCountWithLimit's: every step
// of each point is the same expression in the same order, only the two
// chains are interleaved, which lets one point's arithmetic run while the
// other waits for a result. Once one point is done the other goes on alone.
// Two points use all eight x87 registers; a third would spill to memory.
inline CountPair EscapeCountPairWithLimit(ComplexPoint a, ComplexPoint b, int16_t maxIterations) {
  long double ar = a.Re;
  long double ai = a.Im;
  long double br = b.Re;
  long double bi = b.Im;
  int16_t n = 1;
  for (;;) {
    const long double newAr = (ar - ai) * (ar + ai) + a.Re;
    const long double newAi = ar * 2 * ai + a.Im;
    const long double newBr = (br - bi) * (br + bi) + b.Re;
    const long double newBi = br * 2 * bi + b.Im;
    ar = newAr;
    ai = newAi;
    br = newBr;
    bi = newBi;
    ++n;
    const bool outA = ar * ar + ai * ai >= 4;
    const bool outB = br * br + bi * bi >= 4;
    if (n == maxIterations) return {n, n};
    if (outA) return {n, outB ? n : ContinueEscapeCount(br, bi, b, n, maxIterations)};
    if (outB) return {ContinueEscapeCount(ar, ai, a, n, maxIterations), n};
  }
}

// 0 for a count at the current limit (whatever limit produced it), otherwise
// ((2n) mod 255) + 1 with a 16-bit product and a truncating remainder.
inline int32_t ColorIndexWithLimit(int16_t count, int16_t maxIterations) {
  if (count == maxIterations) return 0;
  const int16_t doubled = static_cast<int16_t>(2 * count);
  return doubled % 255 + 1;
}

// The index rule with the product 2n taken in 32 bits, for counts and limits
// of any size. Up to a count of 16383 it is ColorIndexWithLimit's 16-bit rule
// itself; above it, where the 16-bit product would wrap negative and give no
// palette index at all, it goes on stepping by 2 modulo 255 through 1 ... 255.
inline uint8_t PaletteIndex(int32_t count, int32_t limit) {
  if (count == limit) return 0;
  return static_cast<uint8_t>(2 * count % 255 + 1);
}

// The view of a rectangle of pixels, given by its centre and size, on a canvas
// of canvasWidth x canvasHeight that shows `source`. Note the scale: W per
// canvasWidth pixels, not per (canvasWidth - 1). An odd size gives a
// rectangle one pixel smaller. `source` is a copy, so result may alias it.
void PixelRectToViewOn(int16_t canvasWidth, int16_t canvasHeight, int16_t centreRow,
                       int16_t centreColumn, int16_t width, int16_t height, ViewRect source,
                       ViewRect& result);
