// A real of any precision for the deep zoom's centre and reference point:
// an owning handle of one MPFR number, copied whole like the plane's other
// values. Only the view's bookkeeping and the reference orbit use it; the
// per-pixel counts never do.
#pragma once

#include <mpfr.h>

#include <string>

class BigReal {
 public:
  explicit BigReal(mpfr_prec_t bits = 64) { mpfr_init2(value_, bits); mpfr_set_zero(value_, 1); }
  BigReal(long double x, mpfr_prec_t bits) {
    mpfr_init2(value_, bits);
    mpfr_set_ld(value_, x, MPFR_RNDN);
  }
  BigReal(const BigReal& other) {
    mpfr_init2(value_, mpfr_get_prec(other.value_));
    mpfr_set(value_, other.value_, MPFR_RNDN);
  }
  BigReal& operator=(const BigReal& other) {
    if (this != &other) {
      mpfr_set_prec(value_, mpfr_get_prec(other.value_));
      mpfr_set(value_, other.value_, MPFR_RNDN);
    }
    return *this;
  }
  ~BigReal() { mpfr_clear(value_); }

  mpfr_ptr get() { return value_; }
  mpfr_srcptr get() const { return value_; }
  mpfr_prec_t Bits() const { return mpfr_get_prec(value_); }
  // Keeps the value, rounded if the precision falls.
  void SetBits(mpfr_prec_t bits) { mpfr_prec_round(value_, bits, MPFR_RNDN); }
  long double ToLongDouble() const { return mpfr_get_ld(value_, MPFR_RNDN); }
  // Adds a long double exactly when the precision holds both.
  void Add(long double x);
  // Fixed-point text with `decimals` decimals, no exponent: "-0.000123...".
  std::string Decimal(int decimals) const;
  // Reads a decimal (with or without exponent); false if it is not one.
  bool Parse(const std::string& text);

 private:
  mpfr_t value_;
};

// this - other as a long double (the offset of a pixel from the reference).
long double Difference(const BigReal& a, const BigReal& b);
