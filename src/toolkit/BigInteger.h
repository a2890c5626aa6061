#pragma once
#include <boost/multiprecision/cpp_int.hpp>
#include <optional>
#include <string>
#include <string_view>

// The game's arbitrary-precision signed integer (coin balances).
using BigInteger = boost::multiprecision::cpp_int;

// Decimal text with an optional sign and surrounding blanks; none when it is not one.
std::optional<BigInteger> ParseBigInteger(std::string_view text);
std::string ToDecimalString(const BigInteger& value);
