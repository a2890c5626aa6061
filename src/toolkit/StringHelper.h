#pragma once
#include <string>
#include <string_view>
#include <vector>

class StringHelper {
 public:
  // Drops white space (blank, tab, line breaks, form feed, vertical tab) at both ends.
  static std::string_view Trim(std::string_view s);
  static std::vector<std::string> Split(std::string_view s, char separator);
};
