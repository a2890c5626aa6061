/*
 * Pins what the text helpers accept and return: big integers to and from decimal text, 32-bit,
 * 64-bit and float parsing, trimming and splitting. The parsers answer with an optional, so
 * rejected text shows up as an empty value rather than as zero. The tests share no state and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "toolkit/BigInteger.h"
#include "toolkit/NumberParse.h"
#include "toolkit/StringHelper.h"

namespace {

TEST(BigIntegerText, ParsesSignedDecimalOfAnySize) {
  struct Case {
    const char* text;
    std::optional<std::string> value;
  };
  for (Case c : {Case{"0", "0"}, Case{" -42 ", "-42"}, Case{"+7", "7"},
                 Case{"123456789012345678901234567890", "123456789012345678901234567890"},
                 Case{"", std::nullopt}, Case{"-", std::nullopt}, Case{"12a", std::nullopt},
                 Case{"1 2", std::nullopt}, Case{"1e5", std::nullopt}}) {
    auto v = ParseBigInteger(c.text);
    // Stops at a mismatch, because the next line reads c.value whenever v is set.
    ASSERT_EQ(v.has_value(), c.value.has_value()) << c.text;
    if (v) EXPECT_EQ(ToDecimalString(*v), *c.value) << c.text;
  }
  BigInteger balance = *ParseBigInteger("5");
  balance += BigInteger(-12);
  EXPECT_EQ(ToDecimalString(balance), "-7");
}

// The digits are read in blocks joined level by level: lengths around the block and
// join sizes, zeros inside and in front, checked against digit-by-digit sums.
TEST(BigIntegerText, LongTextsReadTheSameAtEveryBlockBoundary) {
  for (size_t n : {1u, 17u, 18u, 19u, 35u, 36u, 37u, 54u, 55u, 72u, 73u, 288u, 289u, 1000u}) {
    std::string digits;
    // The digits cycle through 3, 0, 7, 4, 1, 8, 5, 2, 9, 6.
    for (size_t i = 0; i < n; ++i) digits += static_cast<char>('0' + (i * 7 + 3) % 10);
    // Puts a zero at the middle; for n = 1 it replaces the sole digit, so the text is "0".
    digits[n / 2] = '0';
    BigInteger expected = 0;
    for (char c : digits) expected = expected * 10 + (c - '0');
    EXPECT_EQ(ParseBigInteger(digits), expected) << n;
    EXPECT_EQ(ParseBigInteger("-" + digits), BigInteger(-expected)) << n;
    // Three leading zeros leave the value alone but shift its digits against the block boundaries.
    EXPECT_EQ(ParseBigInteger("000" + digits), expected) << n;
  }
  EXPECT_EQ(ParseBigInteger("-0"), BigInteger(0));
  EXPECT_EQ(ParseBigInteger("0000000000000000000000000"), BigInteger(0));
  const std::string huge = "9" + std::string(99999, '1');
  // A round trip over 100000 digits.
  EXPECT_EQ(ToDecimalString(*ParseBigInteger(huge)), huge);
}

TEST(NumberParseText, AcceptsWholeInvariantNumbersOnly) {
  EXPECT_EQ(NumberParse::Int32(" 12 "), 12);
  EXPECT_EQ(NumberParse::Int32("-2147483648"), INT32_MIN);
  EXPECT_EQ(NumberParse::Int32("2147483648"), std::nullopt);  // out of range
  EXPECT_EQ(NumberParse::Int32("+-1"), std::nullopt);
  // This is 2^53 + 1, which a double cannot hold, so parsing by way of a double would lose the
  // last digit.
  EXPECT_EQ(NumberParse::Int64("9007199254740993"), 9007199254740993LL);
  EXPECT_EQ(NumberParse::Float("-9.81"), -9.81f);
  EXPECT_EQ(NumberParse::Float("1e3"), 1000.0f);
  EXPECT_EQ(NumberParse::Float("1,5"), std::nullopt);  // '.' is the only separator
  EXPECT_EQ(NumberParse::Float(""), std::nullopt);
}

TEST(StringHelperText, TrimAndSplitKeepInnerAndEmptyParts) {
  EXPECT_EQ(StringHelper::Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(StringHelper::Split("2024-3--7", '-'), (std::vector<std::string>{"2024", "3", "", "7"}));
  // Empty text yields one empty part, not an empty list.
  EXPECT_EQ(StringHelper::Split("", '#'), std::vector<std::string>{""});
}

}  // namespace
