#pragma once
#include <string>
#include <string_view>
#include <vector>

class StringHelper {
 public:
  // Drops white space (blank, tab, line breaks, form feed, vertical tab) at both ends.
  static std::string_view Trim(std::string_view s);
  static std::vector<std::string> Split(std::string_view s, char separator);
  // The offset of the first byte that does not belong to well-formed UTF-8 (no overlong
  // forms, surrogates or code points above U+10FFFF); npos when all of it is.
  static size_t FindInvalidUtf8(std::string_view s);
};
