#include "toolkit/BigInteger.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "toolkit/StringHelper.h"

std::optional<BigInteger> ParseBigInteger(std::string_view text) {
  std::string_view t = StringHelper::Trim(text);
  bool negative = false;
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  if (t.empty()) return std::nullopt;
  for (char c : t)
    if (c < '0' || c > '9') return std::nullopt;
  // Blocks of 18 digits are joined pairwise, then the pairs pairwise, each level with
  // the square of the last power of ten, so the long multiplications are few and use
  // Boost's fast multiply. Adding one digit at a time to the whole number would cost
  // time quadratic in the length of the text.
  constexpr size_t kBlock = 18;
  std::vector<BigInteger> parts;  // least significant first
  parts.reserve(t.size() / kBlock + 1);
  for (size_t end = t.size(); end > 0;) {
    const size_t n = std::min(kBlock, end);
    uint64_t block = 0;
    for (char c : t.substr(end - n, n)) block = block * 10 + static_cast<uint64_t>(c - '0');
    parts.emplace_back(block);
    end -= n;
  }
  BigInteger power = BigInteger(1000000000000000000ull);  // 10^18
  while (parts.size() > 1) {
    std::vector<BigInteger> joined;
    joined.reserve(parts.size() / 2 + 1);
    for (size_t i = 0; i + 1 < parts.size(); i += 2) joined.push_back(parts[i] + parts[i + 1] * power);
    if (parts.size() % 2) joined.push_back(std::move(parts.back()));
    parts = std::move(joined);
    if (parts.size() > 1) power *= power;
  }
  BigInteger v = std::move(parts[0]);
  return negative ? BigInteger(-v) : v;
}

std::string ToDecimalString(const BigInteger& value) { return value.str(); }
