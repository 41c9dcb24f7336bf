#include "engine/big_integer.hpp"

#include <cmath>
#include <limits>

namespace engine {

std::optional<BigInteger> ParseBigInteger(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return BigInteger(std::string(text), 10);
}

std::string ToDecimal(const BigInteger& value) { return value.get_str(10); }

double ToDouble(const BigInteger& value) {
  // mpz_get_d truncates; we want nearest, and infinity past the double range.
  if (mpz_sizeinbase(value.get_mpz_t(), 2) > 1024) {
    return sgn(value) < 0 ? -std::numeric_limits<double>::infinity()
                          : std::numeric_limits<double>::infinity();
  }
  return std::strtod(value.get_str(10).c_str(), nullptr);
}

BigInteger FromDouble(double value) {
  if (!std::isfinite(value)) return BigInteger(0);
  return BigInteger(std::trunc(value));
}

std::optional<long> PowerOfTwoExponent(const BigInteger& value) {
  if (sgn(value) <= 0 || mpz_popcount(value.get_mpz_t()) != 1) return std::nullopt;
  return static_cast<long>(mpz_scan1(value.get_mpz_t(), 0));
}

}  // namespace engine
