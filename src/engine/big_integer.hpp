#pragma once

// The library is chosen when the build is configured: GMP natively, Boost.Multiprecision's
// header-only cpp_int where GMP is not built (the web).
#ifdef TARNVELT_BIG_INTEGER_BOOST
#include <boost/multiprecision/cpp_int.hpp>
#else
#include <gmpxx.h>
#endif

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Arbitrary-precision signed integer. Everything outside this header and its sources uses
// only BigInteger's operators and the helpers below, so either library can stand behind it.
#ifdef TARNVELT_BIG_INTEGER_BOOST
using BigInteger = boost::multiprecision::cpp_int;
#else
using BigInteger = mpz_class;
#endif

// Parses optional '-' then decimal digits only; anything else (empty, spaces, '+') fails.
std::optional<BigInteger> ParseBigInteger(std::string_view text);
std::string ToDecimal(const BigInteger& value);
// Nearest double (ties to even); +inf beyond the double range.
double ToDouble(const BigInteger& value);
// Truncates toward zero; non-finite values give 0.
BigInteger FromDouble(double value);
// e when value is exactly 2^e, nothing otherwise.
std::optional<long> PowerOfTwoExponent(const BigInteger& value);
// Binary digits of the magnitude: 0 for 0, e + 1 for 2^e.
unsigned long BitLength(const BigInteger& value);
// The value as a machine word when it is one (0 to 2^64 - 1), for the paths most values in play
// take without the library.
std::optional<std::uint64_t> ToWord(const BigInteger& value);

#ifndef TARNVELT_BIG_INTEGER_BOOST
// The board asks these of its tiles many times a frame: a word is read from GMP's inline
// accessors here, without a call; only values beyond a word go to the library.
std::optional<long> PowerOfTwoExponentBeyondWord(const BigInteger& value);

inline std::optional<std::uint64_t> ToWord(const BigInteger& value) {
  static_assert(sizeof(unsigned long) >= sizeof(std::uint64_t), "GMP's unsigned long holds a word");
  if (!value.fits_ulong_p()) return std::nullopt;
  return static_cast<std::uint64_t>(value.get_ui());
}

inline std::optional<long> PowerOfTwoExponent(const BigInteger& value) {
  if (!value.fits_ulong_p()) return PowerOfTwoExponentBeyondWord(value);
  const unsigned long word = value.get_ui();
  // Not std::has_single_bit: without a popcount instruction in the target it is a call.
  if (word == 0 || (word & (word - 1)) != 0) return std::nullopt;
  return static_cast<long>(std::countr_zero(word));
}
#endif

}  // namespace engine
