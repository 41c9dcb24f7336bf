#pragma once

#include <gmpxx.h>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Arbitrary-precision signed integer. Everything outside this header and its source uses
// only BigInteger's operators and the helpers below, so another library can stand behind it.
using BigInteger = mpz_class;

// Parses optional '-' then decimal digits only; anything else (empty, spaces, '+') fails.
std::optional<BigInteger> ParseBigInteger(std::string_view text);
std::string ToDecimal(const BigInteger& value);
// Nearest double; +inf beyond the double range.
double ToDouble(const BigInteger& value);
// Truncates toward zero; non-finite values give 0.
BigInteger FromDouble(double value);
// e when value is exactly 2^e, nothing otherwise.
std::optional<long> PowerOfTwoExponent(const BigInteger& value);

}  // namespace engine
