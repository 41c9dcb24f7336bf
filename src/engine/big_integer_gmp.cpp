/*
 * Implements the big-integer helpers on GMP, mixing its C++ class with its C functions for bit
 * counts and scans. Values that fit a machine word or a double's 53 bits take short paths, and
 * larger ones go through the general conversions.
 */
#include "engine/big_integer.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

std::optional<BigInteger> ParseBigInteger(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  // Base 10 is explicit because GMP's default reads a leading 0 as octal: "010" must give 10, not
  // 8.
  return BigInteger(std::string(text), 10);
}

std::string ToDecimal(const BigInteger& value) {
  // Most values in play fit a machine word, and GMP's general conversion costs many times more.
  if (value.fits_slong_p()) {
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value.get_si());
    return std::string(digits, end);
  }
  return value.get_str(10);
}

double ToDouble(const BigInteger& value) {
  // Counts the magnitude's bits whatever the sign, and gives 1 for zero, which therefore takes the
  // exact path.
  std::size_t bits = mpz_sizeinbase(value.get_mpz_t(), 2);
  if (bits <= 53) return mpz_get_d(value.get_mpz_t());  // exact
  if (bits > 1024) {
    return sgn(value) < 0 ? -std::numeric_limits<double>::infinity()
                          : std::numeric_limits<double>::infinity();
  }
  // Keep 54 bits and whether anything below them is set, then round to nearest, ties to even.
  mpz_class magnitude = abs(value);
  mp_bitcnt_t dropped = static_cast<mp_bitcnt_t>(bits - 54);
  mpz_class top = magnitude >> dropped;
  bool sticky = mpz_scan1(magnitude.get_mpz_t(), 0) < dropped;
  auto mantissa = static_cast<std::uint64_t>(mpz_get_ui(top.get_mpz_t()));
  // The lowest kept bit is the half. 2^53 + 1 is a tie with an even neighbour and drops to 2^53;
  // 2^53 + 3 ties with an odd one and rises to 2^53 + 4.
  bool roundUp = (mantissa & 1) && (sticky || (mantissa & 2));
  mantissa = (mantissa >> 1) + (roundUp ? 1 : 0);
  double result = std::ldexp(static_cast<double>(mantissa), static_cast<int>(dropped) + 1);
  return sgn(value) < 0 ? -result : result;
}

BigInteger FromDouble(double value) {
  // GMP integers have no form for NaN or infinity, so these must not reach the constructor.
  if (!std::isfinite(value)) return BigInteger(0);
  return BigInteger(std::trunc(value));
}

std::optional<long> PowerOfTwoExponentBeyondWord(const BigInteger& value) {
  // The sign is tested first because a population count has no finite meaning for negative numbers
  // in GMP.
  if (sgn(value) <= 0 || mpz_popcount(value.get_mpz_t()) != 1) return std::nullopt;
  return static_cast<long>(mpz_scan1(value.get_mpz_t(), 0));
}

unsigned long BitLength(const BigInteger& value) {
  // Zero is answered apart, as mpz_sizeinbase would report one digit for it.
  return sgn(value) == 0 ? 0 : static_cast<unsigned long>(mpz_sizeinbase(value.get_mpz_t(), 2));
}

}  // namespace engine
