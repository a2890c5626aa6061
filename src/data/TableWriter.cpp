/*
 * Appends table values to one growing byte string, in the encoding that TableReader decodes.
 */
#include "data/TableWriter.h"

void TableWriter::WriteInt32(int32_t v) {
  auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// Writes 7 bits at a time, lowest first: 300 becomes 0xAC 0x02. The loop body runs at least once,
// so an empty string still gets its zero length byte.
void TableWriter::WriteString(std::string_view s) {
  auto n = static_cast<uint32_t>(s.size());
  do {
    uint8_t b = n & 0x7F;
    n >>= 7;
    if (n) b |= 0x80;
    bytes_.push_back(static_cast<char>(b));
  } while (n);
  bytes_.append(s);
}

// The column count comes from names alone, so second and markers must have as many entries.
void TableWriter::WriteHeader(std::string_view label, int32_t rowCount,
                              const std::vector<std::string>& names,
                              const std::vector<std::string>& second,
                              const std::vector<std::string>& markers) {
  WriteString(label);
  WriteInt32(rowCount);
  WriteInt32(static_cast<int32_t>(names.size()));
  for (const auto* row : {&names, &second, &markers})
    for (const auto& s : *row) WriteString(s);
}
