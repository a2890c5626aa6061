#include "toolkit/BigInteger.h"

#include "toolkit/StringHelper.h"

std::optional<BigInteger> ParseBigInteger(std::string_view text) {
  std::string_view t = StringHelper::Trim(text);
  bool negative = false;
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  if (t.empty()) return std::nullopt;
  BigInteger v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return negative ? BigInteger(-v) : v;
}

std::string ToDecimalString(const BigInteger& value) { return value.str(); }
