#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

// Invariant-culture number parsing: blanks around the text and a leading '+' are
// accepted, anything else that is not the whole number is not.
class NumberParse {
 public:
  static std::optional<int32_t> Int32(std::string_view text);
  /// `count` + 1, held at the type's maximum: stored counters come from outside and may
  /// already sit at the limit, where a plain increment is undefined.
  template <class T>
  static constexpr T Next(T count) {
    return count < std::numeric_limits<T>::max() ? count + 1 : count;
  }
  static std::optional<int64_t> Int64(std::string_view text);
  // '.' is the decimal separator; exponents are accepted.
  static std::optional<float> Float(std::string_view text);
};
