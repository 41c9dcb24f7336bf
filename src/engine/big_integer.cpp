#include "engine/big_integer.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

namespace mp = boost::multiprecision;

std::optional<BigInteger> ParseBigInteger(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  std::string_view digits = text.substr(negative ? 1 : 0);
  if (digits.empty()) return std::nullopt;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  // cpp_int reads a leading 0 as octal: the decimal digits go in without it.
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) return BigInteger(0);
  BigInteger value(std::string(digits.substr(first)));
  if (negative) value = -value;
  return value;
}

std::string ToDecimal(const BigInteger& value) {
  // Most values in play fit a machine word, and the general conversion costs many times more.
  const auto& backend = value.backend();
  if (backend.size() == 1) {
    char digits[24];
    char* begin = digits;
    if (backend.sign()) *begin++ = '-';
    const auto [end, error] = std::to_chars(begin, digits + sizeof digits, *backend.limbs());
    return std::string(digits, end);
  }
  return value.str();
}

double ToDouble(const BigInteger& value) {
  if (value == 0) return 0.0;
  BigInteger magnitude = value;
  if (magnitude < 0) magnitude = -magnitude;
  const std::size_t bits = mp::msb(magnitude) + 1;
  const double sign = value < 0 ? -1.0 : 1.0;
  if (bits <= 53) return sign * static_cast<double>(magnitude.convert_to<std::uint64_t>());  // exact
  if (bits > 1024) return sign * std::numeric_limits<double>::infinity();
  // Keep 54 bits and whether anything below them is set, then round to nearest, ties to even.
  const std::size_t dropped = bits - 54;
  auto mantissa = static_cast<BigInteger>(magnitude >> dropped).convert_to<std::uint64_t>();
  const bool sticky = mp::lsb(magnitude) < dropped;
  const bool roundUp = (mantissa & 1) && (sticky || (mantissa & 2));
  mantissa = (mantissa >> 1) + (roundUp ? 1 : 0);
  return sign * std::ldexp(static_cast<double>(mantissa), static_cast<int>(dropped) + 1);
}

BigInteger FromDouble(double value) {
  if (!std::isfinite(value)) return BigInteger(0);
  return BigInteger(std::trunc(value));
}

std::optional<long> PowerOfTwoExponentBeyondWord(const BigInteger& value) {
  if (value <= 0 || mp::lsb(value) != mp::msb(value)) return std::nullopt;
  return static_cast<long>(mp::msb(value));
}

unsigned long BitLength(const BigInteger& value) {
  if (value == 0) return 0;
  return static_cast<unsigned long>(value < 0 ? mp::msb(BigInteger(-value)) : mp::msb(value)) + 1;
}

}  // namespace engine
