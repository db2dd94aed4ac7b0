// Reals as parameter-file text. The value is taken apart into its 64-bit
// mantissa and binary exponent and written out as an exact decimal integer
// with a big-number routine of its own, because the C library's formatting
// rounds once, at the requested decimal, while these texts are rounded
// twice: first to 18 significant digits, then at the cut.
#include "export/real_format.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the parameter texts are defined on the 80-bit extended format");

constexpr int kSignificantDigits = 18;
constexpr int kMaxDecimals = 18;

struct ExtendedParts {
  bool negative;
  uint16_t exponentField;  // biased by 16383; 0 for zero and denormals
  uint64_t mantissa;       // the explicit integer bit is bit 63
};

ExtendedParts TakeApart(long double x) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &x, sizeof bytes);
  ExtendedParts parts;
  std::memcpy(&parts.mantissa, bytes, 8);
  uint16_t signAndExponent;
  std::memcpy(&signAndExponent, bytes + 8, 2);
  parts.negative = (signAndExponent & 0x8000) != 0;
  parts.exponentField = signAndExponent & 0x7FFF;
  return parts;
}

// An unsigned integer in base 10^9, least significant limb first.
class BigDecimal {
 public:
  explicit BigDecimal(uint64_t value) {
    do {
      limbs_.push_back(static_cast<uint32_t>(value % kBase));
      value /= kBase;
    } while (value != 0);
  }

  // factor * (10^9 - 1) + carry must fit in 64 bits.
  void MultiplyBy(uint64_t factor) {
    uint64_t carry = 0;
    for (uint32_t& limb : limbs_) {
      const uint64_t product = limb * factor + carry;
      limb = static_cast<uint32_t>(product % kBase);
      carry = product / kBase;
    }
    while (carry != 0) {
      limbs_.push_back(static_cast<uint32_t>(carry % kBase));
      carry /= kBase;
    }
  }

  // Times base^count, in steps of base^chunk (base^chunk below 2^31).
  void MultiplyByPower(uint64_t base, int chunk, int count) {
    uint64_t chunkFactor = 1;
    for (int i = 0; i < chunk; ++i) chunkFactor *= base;
    for (; count >= chunk; count -= chunk) MultiplyBy(chunkFactor);
    uint64_t rest = 1;
    for (int i = 0; i < count; ++i) rest *= base;
    if (rest != 1) MultiplyBy(rest);
  }

  std::string Digits() const {
    std::string text = std::to_string(limbs_.back());
    for (size_t i = limbs_.size() - 1; i-- > 0;) {
      const std::string limb = std::to_string(limbs_[i]);
      text.append(9 - limb.size(), '0');
      text += limb;
    }
    return text;
  }

 private:
  static constexpr uint64_t kBase = 1000000000;
  std::vector<uint32_t> limbs_;
};

// |x| rounded to 18 significant digits: digits × 10^(exponent − 17).
// Zero and denormals have no digits and the exponent 0.
struct RoundedReal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

// The exact value is m × 2^q. For q < 0 that is m × 5^-q × 10^q, so the
// digits of the integer m × 5^-q with the decimal point -q places from the
// right. Rounding to nearest; an exact tie goes to the even digit, as the
// extended format's own decimal store rounds.
RoundedReal RoundToSignificantDigits(const ExtendedParts& parts) {
  RoundedReal rounded;
  rounded.negative = parts.negative;
  uint64_t mantissa = parts.mantissa;
  if (parts.exponentField == 0 || mantissa == 0) return rounded;

  int binaryExponent = static_cast<int>(parts.exponentField) - 16383 - 63;
  while ((mantissa & 1) == 0) {
    mantissa >>= 1;
    ++binaryExponent;
  }
  BigDecimal exact(mantissa);
  int decimalPlaces = 0;
  if (binaryExponent >= 0) {
    exact.MultiplyByPower(2, 29, binaryExponent);
  } else {
    decimalPlaces = -binaryExponent;
    exact.MultiplyByPower(5, 13, decimalPlaces);
  }

  std::string digits = exact.Digits();
  int exponent = static_cast<int>(digits.size()) - 1 - decimalPlaces;
  if (digits.size() > kSignificantDigits) {
    const char first = digits[kSignificantDigits];
    bool up = first > '5';
    if (first == '5') {
      const bool beyondHalf =
          digits.find_first_not_of('0', kSignificantDigits + 1) != std::string::npos;
      up = beyondHalf || ((digits[kSignificantDigits - 1] - '0') % 2 == 1);
    }
    digits.resize(kSignificantDigits);
    if (up) {
      int i = kSignificantDigits - 1;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {
        digits[0] = '1';
        ++exponent;
      }
    }
  } else {
    digits.append(kSignificantDigits - digits.size(), '0');
  }
  rounded.digits = std::move(digits);
  rounded.exponent = exponent;
  return rounded;
}

// The cut after the `decimals`-th decimal, carrying on a first cut-off digit
// of 5 or more, and the text of what is left.
std::string CutAndWrite(RoundedReal real, int decimals) {
  const int kept = decimals + real.exponent + 1;
  if (kept < 0) {
    real.digits.clear();
  } else if (kept < static_cast<int>(real.digits.size())) {
    const char firstCut = real.digits[kept];
    real.digits.resize(kept);
    if (firstCut >= '5') {
      int i = kept - 1;
      while (i >= 0 && real.digits[i] == '9') real.digits[i--] = '0';
      if (i >= 0) {
        ++real.digits[i];
      } else {
        real.digits.assign(1, '1');
        ++real.exponent;
      }
    }
  }

  size_t next = 0;
  auto nextDigit = [&]() { return next < real.digits.size() ? real.digits[next++] : '0'; };
  std::string text;
  if (real.negative) text += '-';
  if (real.exponent < 0) {
    text += '0';
  } else {
    for (int i = 0; i <= real.exponent; ++i) text += nextDigit();
  }
  if (decimals > 0) {
    text += '.';
    const int zeros = real.exponent < 0 ? std::min(-real.exponent - 1, decimals) : 0;
    text.append(zeros, '0');
    for (int i = zeros; i < decimals; ++i) text += nextDigit();
  }
  return text;
}

bool IsInfOrNan(const ExtendedParts& parts) { return parts.exponentField == 0x7FFF; }

std::string InfOrNanText(const ExtendedParts& parts) {
  const bool infinite = (parts.mantissa << 1) == 0;
  std::string text = parts.negative ? "-" : "";
  text += infinite ? "INF" : "NAN";
  return text;
}

}  // namespace

std::string FormatReal(long double x, int decimals) {
  const ExtendedParts parts = TakeApart(x);
  if (IsInfOrNan(parts)) return InfOrNanText(parts);
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  return CutAndWrite(RoundToSignificantDigits(parts), decimals);
}

std::string FormatFixedReal(long double x) { return FormatReal(x, kMaxDecimals); }

std::string FormatTrimmedReal(long double x) {
  const ExtendedParts parts = TakeApart(x);
  if (IsInfOrNan(parts)) return InfOrNanText(parts);
  const RoundedReal rounded = RoundToSignificantDigits(parts);
  const std::string fixed = CutAndWrite(rounded, kMaxDecimals);
  const size_t point = fixed.find('.');
  const size_t lastNonZero = fixed.find_last_not_of('0');
  const int decimals = std::max<int>(1, static_cast<int>(lastNonZero) - static_cast<int>(point));
  return CutAndWrite(rounded, decimals);
}
