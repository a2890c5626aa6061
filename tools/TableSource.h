#pragma once
#include <optional>
#include <string>
#include <string_view>

// A readable table source: tab-separated lines, the three header rows first (column
// names; column types "string" or "int"; "key" on the key column), then one line per
// row. Cells may hold \t, \n and \\ escapes.
class TableSource {
 public:
  // The table file's bytes, or none with `error` naming the source, line and column.
  // Refused: text that is not UTF-8, and a row whose key repeats an earlier row's (the
  // game would drop it). The key is made as the game makes it: the cells of the columns
  // marked "key" that are named `keyField` (every "key" column when it is empty).
  static std::optional<std::string> Compile(std::string_view text, const std::string& sourceName,
                                            const std::string& label, const std::string& keyField,
                                            std::string& error);
};
