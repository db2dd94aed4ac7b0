#include "core/deep_real.h"

#include <algorithm>
#include <string>

void BigReal::Add(long double x) {
  mpfr_t addend;
  // 64 bits hold an 80-bit long double's significand, so only the sum below can round.
  mpfr_init2(addend, 64);
  mpfr_set_ld(addend, x, MPFR_RNDN);
  mpfr_add(value_, value_, addend, MPFR_RNDN);
  mpfr_clear(addend);
}

std::string BigReal::Decimal(int decimals) const {
  if (decimals < 0) decimals = 0;
  // The value times 10^decimals, exact (the product's precision holds both
  // factors whole), rounded to the nearest integer, ties to even: its digits
  // with a point put in. Built from the integer calls alone, which every
  // build of MPFR has, formatted-output functions or not.
  const mpfr_prec_t powerBits = 4 * static_cast<mpfr_prec_t>(decimals) + 64;
  mpfr_t power, scaled;
  mpfr_init2(power, powerBits);
  mpfr_init2(scaled, Bits() + powerBits);
  mpfr_ui_pow_ui(power, 10, static_cast<unsigned long>(decimals), MPFR_RNDN);
  mpfr_mul(scaled, value_, power, MPFR_RNDN);
  mpz_t whole;
  mpz_init(whole);
  mpfr_get_z(whole, scaled, MPFR_RNDN);
  const bool negative = mpfr_signbit(value_) != 0;
  char* text = mpz_get_str(nullptr, 10, whole);
  std::string digits = text[0] == '-' ? text + 1 : text;
  void (*release)(void*, size_t) = nullptr;
  mp_get_memory_functions(nullptr, nullptr, &release);
  release(text, std::char_traits<char>::length(text) + 1);
  mpz_clear(whole);
  mpfr_clear(scaled);
  mpfr_clear(power);
  if (!mpfr_number_p(value_)) return "0";
  if (digits.size() <= static_cast<size_t>(decimals)) {
    digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
  }
  std::string result = negative ? "-" : "";
  result += digits.substr(0, digits.size() - static_cast<size_t>(decimals));
  if (decimals > 0) {
    // Appended piece by piece: g++ 12 takes "." + a temporary string for an
    // overlapping copy of unbounded size (-Wrestrict), which it is not.
    result += '.';
    result.append(digits, digits.size() - static_cast<size_t>(decimals), std::string::npos);
  }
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
