// Exact decimal expansion of an x87 extended real and the two roundings of
// the viewer's number form. The expansion uses a plain base-10^9 big
// integer: m * 2^q is m * 5^-q / 10^-q for negative q, so every digit is
// exact and no library printf rounding is involved.
#include "tests/model/real_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zoom_model {
namespace {

constexpr uint32_t kLimbBase = 1000000000u;

void MultiplySmall(std::vector<uint32_t>& limbs, uint32_t factor) {
  uint64_t carry = 0;
  for (uint32_t& limb : limbs) {
    const uint64_t v = uint64_t{limb} * factor + carry;
    limb = static_cast<uint32_t>(v % kLimbBase);
    carry = v / kLimbBase;
  }
  while (carry != 0) {
    limbs.push_back(static_cast<uint32_t>(carry % kLimbBase));
    carry /= kLimbBase;
  }
}

std::string LimbsToDigits(const std::vector<uint32_t>& limbs) {
  std::string out;
  for (size_t i = limbs.size(); i-- > 0;) {
    std::string part = std::to_string(limbs[i]);
    if (i + 1 != limbs.size()) part.insert(0, 9 - part.size(), '0');
    out += part;
  }
  const size_t first = out.find_first_not_of('0');
  return first == std::string::npos ? std::string() : out.substr(first);
}

// Adds one unit at the last digit; true when the carry runs out of the front.
bool IncrementDigits(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

}  // namespace

std::string FixedReal(long double x, int decimals) {
  static_assert(sizeof(long double) >= 10, "needs the x87 extended format");
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &x, sizeof x);
  uint64_t mantissa = 0;
  std::memcpy(&mantissa, bytes, 8);
  const unsigned sign_exponent = bytes[8] | (unsigned{bytes[9]} << 8);
  const bool negative = (sign_exponent & 0x8000u) != 0;
  const int exponent_field = static_cast<int>(sign_exponent & 0x7FFFu);

  std::string digits;  // significant digits, most significant first
  int e = 0;           // decimal exponent of the first digit
  if (exponent_field != 0 && mantissa != 0) {
    const int q = exponent_field - 16383 - 63;
    std::vector<uint32_t> limbs{static_cast<uint32_t>(mantissa % kLimbBase)};
    for (uint64_t rest = mantissa / kLimbBase; rest != 0; rest /= kLimbBase) {
      limbs.push_back(static_cast<uint32_t>(rest % kLimbBase));
    }
    for (int i = 0; i < (q < 0 ? -q : q); ++i) MultiplySmall(limbs, q < 0 ? 5 : 2);
    std::string exact = LimbsToDigits(limbs);
    const int fraction_digits = q < 0 ? -q : 0;
    e = static_cast<int>(exact.size()) - 1 - fraction_digits;
    // Nearest at 18 significant digits; an exact tie goes to the even digit.
    if (exact.size() > 18) {
      const char first_cut = exact[18];
      const bool rest_nonzero = exact.find_first_not_of('0', 19) != std::string::npos;
      const bool up = first_cut > '5' ||
                      (first_cut == '5' && (rest_nonzero || (exact[17] - '0') % 2 == 1));
      exact.resize(18);
      if (up && IncrementDigits(exact)) {
        exact.assign(18, '0');
        exact[0] = '1';
        ++e;
      }
    } else {
      exact.append(18 - exact.size(), '0');
    }
    digits = exact;
  }

  const int k = decimals + e + 1;
  if (k < 0) {
    digits.clear();
  } else if (k < static_cast<int>(digits.size())) {
    const char first_cut = digits[static_cast<size_t>(k)];
    digits.resize(static_cast<size_t>(k));
    if (first_cut >= '5' && (digits.empty() || IncrementDigits(digits))) {
      digits.assign(1, '1');
      ++e;
    }
  }

  std::string out;
  if (negative) out.push_back('-');
  size_t next = 0;
  auto take = [&]() { return next < digits.size() ? digits[next++] : '0'; };
  if (e < 0) {
    out += '0';
  } else {
    for (int i = 0; i <= e; ++i) out += take();
  }
  if (decimals > 0) {
    out += '.';
    const int zeros = e < 0 ? std::min(-e - 1, decimals) : 0;
    out.append(static_cast<size_t>(zeros), '0');
    for (int i = zeros; i < decimals; ++i) out += take();
  }
  return out;
}

}  // namespace zoom_model
