/*
 * Checks conversions between BigInteger and decimal text, doubles and 64-bit words, along with bit
 * length and power-of-two detection. Most expected values are built with Pow2, so they can sit
 * exactly on rounding or word boundaries. Random numbers are also compared with strtod, going from
 * digits to BigInteger, to text and back to a double.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/big_integer.hpp"
#include "engine/random.hpp"

namespace engine {
namespace {

BigInteger Pow2(unsigned exponent) {
  BigInteger value = 1;
  value <<= exponent;
  return value;
}

TEST(BigInteger, ParsesOnlyPlainDecimalDigits) {
  struct Case {
    const char* text;
    bool parses;
  };
  // Either side of a machine word too, where the conversion changes its path.
  for (const Case& c : {Case{"0", true}, Case{"-12", true}, Case{"123456789012345678901234567890", true},
                        Case{"9223372036854775807", true}, Case{"-9223372036854775808", true},
                        Case{"9223372036854775808", true}, Case{"-9223372036854775809", true},
                        Case{"18446744073709551616", true},
                        Case{"", false}, Case{"-", false}, Case{"+5", false}, Case{" 5", false},
                        Case{"5 ", false}, Case{"1e5", false}, Case{"0x10", false}, Case{"12,3", false}}) {
    std::optional<BigInteger> value = ParseBigInteger(c.text);
    EXPECT_EQ(value.has_value(), c.parses) << c.text;
    if (value) {
      // Accepted text must come back unchanged, so the table holds only canonical forms; leading
      // zeros and "-0" parse too but print differently, and have their own test.
      EXPECT_EQ(ToDecimal(*value), c.text);
    }
  }
}

TEST(BigInteger, LeadingZerosAreDecimalNotOctal) {
  EXPECT_EQ(ParseBigInteger("010"), BigInteger(10));
  EXPECT_EQ(ParseBigInteger("-0012"), BigInteger(-12));
  EXPECT_EQ(ParseBigInteger("000"), BigInteger(0));
  EXPECT_EQ(ToDecimal(*ParseBigInteger("-0")), "0");
}

TEST(BigInteger, ConvertsToTheNearestDouble) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(ToDouble(0), 0.0);
  // 2^53 + 1 lies halfway between the doubles 2^53 and 2^53 + 2, and 2^53 + 3 halfway between + 2
  // and + 4; the even significand wins, once downwards and once upwards.
  EXPECT_EQ(ToDouble(Pow2(53) + 1), std::ldexp(1.0, 53)) << "a tie goes to even";
  EXPECT_EQ(ToDouble(Pow2(53) + 3), std::ldexp(1.0, 53) + 4.0) << "a tie goes to even";
  // Doubles just below 2^60 are 128 apart, so cutting off the low bits would give 2^60 - 128.
  EXPECT_EQ(ToDouble(Pow2(60) - 1), std::ldexp(1.0, 60)) << "nearest, not truncated";
  EXPECT_EQ(ToDouble(Pow2(1023)), std::ldexp(1.0, 1023));
  EXPECT_EQ(ToDouble(Pow2(1024)), inf);
  EXPECT_EQ(ToDouble(-Pow2(1024)), -inf);
  EXPECT_EQ(ToDouble(-(Pow2(60) - 1)), -std::ldexp(1.0, 60));

  // Against the C library's correctly rounded decimal conversion.
  Random random(99);
  for (int i = 0; i < 500; ++i) {
    BigInteger value = 0;
    // Up to 319 digits, as the range leaves out its end. Finite doubles stop at 309 digits, so the
    // longest values also compare overflow to infinity.
    int digits = random.Range(1, 320);
    for (int d = 0; d < digits; ++d) value = value * 10 + random.Range(0, 10);
    EXPECT_EQ(ToDouble(value), std::strtod(ToDecimal(value).c_str(), nullptr)) << ToDecimal(value);
  }
}

TEST(BigInteger, FromDoubleTruncatesAndPowersOfTwoAreRecognised) {
  EXPECT_EQ(FromDouble(std::ldexp(1.0, 100)), Pow2(100));
  EXPECT_EQ(FromDouble(0.5), 0);
  EXPECT_EQ(FromDouble(-2.7), -2);
  EXPECT_EQ(FromDouble(std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(PowerOfTwoExponent(Pow2(70)), 70);
  EXPECT_EQ(PowerOfTwoExponent(1), 0);
  EXPECT_EQ(PowerOfTwoExponent(12), std::nullopt);
  EXPECT_EQ(PowerOfTwoExponent(0), std::nullopt);
  EXPECT_EQ(PowerOfTwoExponent(-8), std::nullopt);
  // Either side of a machine word, where the look changes its path.
  EXPECT_EQ(PowerOfTwoExponent(Pow2(63)), 63);
  EXPECT_EQ(PowerOfTwoExponent(Pow2(64)), 64);
  EXPECT_EQ(PowerOfTwoExponent(Pow2(64) - 1), std::nullopt);
  EXPECT_EQ(PowerOfTwoExponent(Pow2(63) + Pow2(62)), std::nullopt);
  // The low word is 1 and the high word is 2, each a power of two by itself; both must be looked
  // at together to refuse the sum.
  EXPECT_EQ(PowerOfTwoExponent(Pow2(65) + 1), std::nullopt);
  EXPECT_EQ(BitLength(0), 0u);
  EXPECT_EQ(BitLength(1), 1u);
  EXPECT_EQ(BitLength(Pow2(70)), 71u);
  EXPECT_EQ(BitLength(Pow2(70) - 1), 70u);
  // The sign is not counted: 5 is 101 in binary, three bits.
  EXPECT_EQ(BitLength(-5), 3u);
}

TEST(BigInteger, AMachineWordIsZeroToTwoToTheSixtyFourLessOne) {
  EXPECT_EQ(ToWord(0), std::uint64_t{0});
  EXPECT_EQ(ToWord(1234567), std::uint64_t{1234567});
  EXPECT_EQ(ToWord(Pow2(64) - 1), std::numeric_limits<std::uint64_t>::max());
  // One past the largest word gives no value rather than wrapping to 0, and -1 below does not wrap
  // to the maximum.
  EXPECT_EQ(ToWord(Pow2(64)), std::nullopt);
  EXPECT_EQ(ToWord(-1), std::nullopt);
}

}  // namespace
}  // namespace engine
