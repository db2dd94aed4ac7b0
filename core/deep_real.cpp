/*
 * Conversions and sums for BigReal that go through temporary MPFR values or text, freed before
 * returning.
 */
#include "core/deep_real.h"

#include <algorithm>

void BigReal::Add(long double x) {
  mpfr_t addend;
  // 64 bits hold an 80-bit long double's significand, so only the sum below can round.
  mpfr_init2(addend, 64);
  mpfr_set_ld(addend, x, MPFR_RNDN);
  mpfr_add(value_, value_, addend, MPFR_RNDN);
  mpfr_clear(addend);
}

std::string BigReal::Decimal(int decimals) const {
  char* text = nullptr;
  if (mpfr_asprintf(&text, "%.*Rf", decimals, value_) < 0) return "0";
  std::string result = text;
  mpfr_free_str(text);
  return result;
}

bool BigReal::Parse(const std::string& text) {
  if (text.empty()) return false;
  char* end = nullptr;
  mpfr_strtofr(value_, text.c_str(), &end, 10, MPFR_RNDN);
  // Trailing text, nan and inf give false, though value_ is already overwritten by then.
  return end == text.c_str() + text.size() && mpfr_number_p(value_) != 0;
}

long double Difference(const BigReal& a, const BigReal& b) {
  mpfr_t d;
  mpfr_init2(d, std::max(a.Bits(), b.Bits()));
  mpfr_sub(d, a.get(), b.get(), MPFR_RNDN);
  const long double result = mpfr_get_ld(d, MPFR_RNDN);
  mpfr_clear(d);
  return result;
}
