#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Writes the primitives of a table file (the counterpart of TableReader).
class TableWriter {
 public:
  void WriteInt32(int32_t v);
  void WriteString(std::string_view s);
  // A whole header: label, row count, column count and the three header rows.
  void WriteHeader(std::string_view label, int32_t rowCount, const std::vector<std::string>& names,
                   const std::vector<std::string>& second, const std::vector<std::string>& markers);

  const std::string& bytes() const { return bytes_; }
  std::string& bytes() { return bytes_; }

 private:
  std::string bytes_;
};
