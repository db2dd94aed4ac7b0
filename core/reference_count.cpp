/*
 * Iterates z^2 + c directly in MPFR numbers at a precision the caller picks. One function turns a
 * pixel of a deep view into its point and counts it to escape or the limit; the other refines a
 * starting point by Newton steps. Both reuse scratch numbers between steps, so the order of the
 * statements matters.
 */
#include "core/reference_count.h"

namespace {

struct Complex {
  explicit Complex(mpfr_prec_t bits) {
    mpfr_init2(re, bits);
    mpfr_init2(im, bits);
    mpfr_set_zero(re, 1);
    mpfr_set_zero(im, 1);
  }
  ~Complex() {
    mpfr_clear(re);
    mpfr_clear(im);
  }
  // A copied mpfr_t would share its digits with the original, and both destructors would clear
  // them.
  Complex(const Complex&) = delete;
  Complex& operator=(const Complex&) = delete;
  mpfr_t re, im;
};

// a := a b, with t1, t2 as scratch.
void Multiply(Complex& a, const Complex& b, Complex& t) {
  // Both parts are built in t before a is written, so a and b may be one number, as when z is
  // squared; t must be neither.
  mpfr_mul(t.re, a.re, b.re, MPFR_RNDN);
  mpfr_mul(t.im, a.im, b.im, MPFR_RNDN);
  mpfr_sub(t.re, t.re, t.im, MPFR_RNDN);
  mpfr_mul(t.im, a.re, b.im, MPFR_RNDN);
  mpfr_fma(t.im, a.im, b.re, t.im, MPFR_RNDN);
  mpfr_set(a.re, t.re, MPFR_RNDN);
  mpfr_set(a.im, t.im, MPFR_RNDN);
}

}  // namespace

// Width, height and limit must be at least 2: a size of 1 divides by zero, and n is already 2 at
// the first limit test.
int32_t ReferenceCount(const DeepView& view, int32_t width, int32_t height, int32_t column,
                       int32_t row, int32_t limit, mpfr_prec_t bits) {
  Complex c(bits), z(bits), t(bits);
  // Re = CentreX - SpanX/2 + column SpanX/(width-1); Im = -(the same in Y).
  mpfr_t offset;
  mpfr_init2(offset, bits);
  mpfr_set_ld(offset, view.SpanX, MPFR_RNDN);
  // The offset runs from the centre: with width 5, columns 0, 2 and 4 give -4/8, 0 and 4/8 of the
  // span.
  mpfr_mul_si(offset, offset, 2 * column - (width - 1), MPFR_RNDN);
  mpfr_div_si(offset, offset, 2 * (width - 1), MPFR_RNDN);
  mpfr_add(c.re, view.CentreX.get(), offset, MPFR_RNDN);
  mpfr_set_ld(offset, view.SpanY, MPFR_RNDN);
  mpfr_mul_si(offset, offset, 2 * row - (height - 1), MPFR_RNDN);
  mpfr_div_si(offset, offset, 2 * (height - 1), MPFR_RNDN);
  mpfr_add(c.im, view.CentreY.get(), offset, MPFR_RNDN);
  mpfr_neg(c.im, c.im, MPFR_RNDN);
  mpfr_clear(offset);

  mpfr_set(z.re, c.re, MPFR_RNDN);
  mpfr_set(z.im, c.im, MPFR_RNDN);
  int32_t n = 1;
  for (;;) {
    mpfr_sqr(t.re, z.re, MPFR_RNDN);
    mpfr_sqr(t.im, z.im, MPFR_RNDN);
    // Needs the old z.re, so it comes before the real part is replaced.
    mpfr_mul(z.im, z.re, z.im, MPFR_RNDN);
    mpfr_mul_2ui(z.im, z.im, 1, MPFR_RNDN);
    mpfr_add(z.im, z.im, c.im, MPFR_RNDN);
    mpfr_sub(z.re, t.re, t.im, MPFR_RNDN);
    mpfr_add(z.re, z.re, c.re, MPFR_RNDN);
    ++n;
    mpfr_sqr(t.re, z.re, MPFR_RNDN);
    mpfr_sqr(t.im, z.im, MPFR_RNDN);
    mpfr_add(t.re, t.re, t.im, MPFR_RNDN);
    if (mpfr_cmp_ui(t.re, 4) >= 0) break;
    if (n == limit) break;
  }
  return n;
}

bool MisiurewiczPoint(long double re, long double im, int k, int p, mpfr_prec_t bits,
                      BigReal& x, BigReal& y) {
  Complex c(bits), z(bits), dz(bits), zk(bits), dzk(bits), t(bits), g(bits), dg(bits);
  mpfr_set_ld(c.re, re, MPFR_RNDN);
  mpfr_set_ld(c.im, im, MPFR_RNDN);
  mpfr_t size, shift;
  mpfr_inits2(bits, size, shift, static_cast<mpfr_ptr>(nullptr));
  bool settled = false;
  for (int round = 0; round < 200 && !settled; ++round) {
    // z_0 = 0, z' = 0; z := z^2 + c, z' := 2 z z' + 1.
    mpfr_set_zero(z.re, 1);
    mpfr_set_zero(z.im, 1);
    mpfr_set_zero(dz.re, 1);
    mpfr_set_zero(dz.im, 1);
    for (int n = 1; n <= k + p; ++n) {
      // Needs the old z, so it precedes the squaring. For c = -2, k = 2, p = 1, z runs -2, 2, 2
      // and z' runs 1, -3, -11: g is 0 and g' is -8.
      Multiply(dz, z, t);
      mpfr_mul_2ui(dz.re, dz.re, 1, MPFR_RNDN);
      mpfr_mul_2ui(dz.im, dz.im, 1, MPFR_RNDN);
      mpfr_add_ui(dz.re, dz.re, 1, MPFR_RNDN);
      Multiply(z, z, t);
      mpfr_add(z.re, z.re, c.re, MPFR_RNDN);
      mpfr_add(z.im, z.im, c.im, MPFR_RNDN);
      if (n == k) {
        mpfr_set(zk.re, z.re, MPFR_RNDN);
        mpfr_set(zk.im, z.im, MPFR_RNDN);
        mpfr_set(dzk.re, dz.re, MPFR_RNDN);
        mpfr_set(dzk.im, dz.im, MPFR_RNDN);
      }
    }
    // Newton on g = z_{k+p} - z_k: c := c - g / g'.
    mpfr_sub(g.re, z.re, zk.re, MPFR_RNDN);
    mpfr_sub(g.im, z.im, zk.im, MPFR_RNDN);
    mpfr_sub(dg.re, dz.re, dzk.re, MPFR_RNDN);
    mpfr_sub(dg.im, dz.im, dzk.im, MPFR_RNDN);
    // 1 / g' = conj(g') / |g'|^2
    mpfr_sqr(size, dg.re, MPFR_RNDN);
    mpfr_fma(size, dg.im, dg.im, size, MPFR_RNDN);
    mpfr_neg(dg.im, dg.im, MPFR_RNDN);
    Multiply(g, dg, t);
    mpfr_div(g.re, g.re, size, MPFR_RNDN);
    mpfr_div(g.im, g.im, size, MPFR_RNDN);
    mpfr_sub(c.re, c.re, g.re, MPFR_RNDN);
    mpfr_sub(c.im, c.im, g.im, MPFR_RNDN);
    mpfr_abs(shift, g.re, MPFR_RNDN);
    mpfr_abs(size, g.im, MPFR_RNDN);
    mpfr_max(shift, shift, size, MPFR_RNDN);
    // Zero has no exponent, so it is tested first. At 128 bits the larger part of the step must be
    // below 2^-121.
    settled = mpfr_zero_p(shift) || mpfr_get_exp(shift) < -static_cast<mpfr_exp_t>(bits) + 8;
  }
  mpfr_clears(size, shift, static_cast<mpfr_ptr>(nullptr));
  x = BigReal(0, bits);
  y = BigReal(0, bits);
  mpfr_set(x.get(), c.re, MPFR_RNDN);
  // Negated to the view's axis; x and y are set even when the result is false.
  mpfr_neg(y.get(), c.im, MPFR_RNDN);
  return settled;
}
