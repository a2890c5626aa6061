/*
 * Parses with std::from_chars, which ignores the locale, and gives a value only if the whole
 * trimmed text was consumed.
 */
#include "toolkit/NumberParse.h"

#include <charconv>

#include "toolkit/StringHelper.h"

namespace {
std::string_view Prepare(std::string_view text) {
  std::string_view t = StringHelper::Trim(text);
  // from_chars rejects a leading '+', so it is dropped; "+-5" keeps its '+' and fails instead of
  // reading as -5.
  if (t.size() > 1 && t[0] == '+' && t[1] != '-') t.remove_prefix(1);
  return t;
}

template <class T>
std::optional<T> Parse(std::string_view text) {
  std::string_view t = Prepare(text);
  T v{};
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // "12x" stops before the end and 2147483648 overflows an int32_t; both give none.
  if (ec != std::errc() || end != t.data() + t.size() || t.empty()) return std::nullopt;
  return v;
}
}  // namespace

std::optional<int32_t> NumberParse::Int32(std::string_view text) { return Parse<int32_t>(text); }
std::optional<int64_t> NumberParse::Int64(std::string_view text) { return Parse<int64_t>(text); }
std::optional<float> NumberParse::Float(std::string_view text) { return Parse<float>(text); }
