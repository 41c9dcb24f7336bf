#pragma once

// Boost.Multiprecision's header-only cpp_int: a value of up to two words is held in the integer
// itself, not on the heap, and no shared library is mapped for it.
#include <boost/multiprecision/cpp_int.hpp>

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Arbitrary-precision signed integer. Everything outside this header and its source uses only
// BigInteger's operators and the helpers below.
// Without expression templates: each operation gives an integer at once. With them, GCC's
// optimiser takes the limbs of their temporaries for uninitialised at -O3 (-Werror).
using BigInteger =
    boost::multiprecision::number<boost::multiprecision::cpp_int_backend<>, boost::multiprecision::et_off>;

// Parses optional '-' then decimal digits only; anything else (empty, spaces, '+') fails.
std::optional<BigInteger> ParseBigInteger(std::string_view text);
std::string ToDecimal(const BigInteger& value);
// Nearest double (ties to even); +inf beyond the double range.
double ToDouble(const BigInteger& value);
// Truncates toward zero; non-finite values give 0.
BigInteger FromDouble(double value);
// Binary digits of the magnitude: 0 for 0, e + 1 for 2^e.
unsigned long BitLength(const BigInteger& value);
// e when value is exactly 2^e and beyond a machine word, nothing otherwise.
std::optional<long> PowerOfTwoExponentBeyondWord(const BigInteger& value);

// The board asks these of its tiles many times a frame: a word is read from the integer's own
// limbs here, without a call; only values beyond a word go out of line.
static_assert(sizeof(boost::multiprecision::limb_type) == sizeof(std::uint64_t), "a limb is a word");

// The value as a machine word when it is one (0 to 2^64 - 1), for the paths most values in play
// take.
inline std::optional<std::uint64_t> ToWord(const BigInteger& value) {
  const auto& backend = value.backend();
  if (backend.sign() || backend.size() != 1) return std::nullopt;
  return static_cast<std::uint64_t>(*backend.limbs());
}

// e when value is exactly 2^e, nothing otherwise.
inline std::optional<long> PowerOfTwoExponent(const BigInteger& value) {
  const std::optional<std::uint64_t> word = ToWord(value);
  if (!word) return PowerOfTwoExponentBeyondWord(value);
  // Not std::has_single_bit: without a popcount instruction in the target it is a call.
  if (*word == 0 || (*word & (*word - 1)) != 0) return std::nullopt;
  return static_cast<long>(std::countr_zero(*word));
}

}  // namespace engine
