#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

// Invariant-culture number parsing: blanks around the text and a leading '+' are
// accepted, anything else that is not the whole number is not.
class NumberParse {
 public:
  static std::optional<int32_t> Int32(std::string_view text);
  static std::optional<int64_t> Int64(std::string_view text);
  // '.' is the decimal separator; exponents are accepted.
  static std::optional<float> Float(std::string_view text);
};
