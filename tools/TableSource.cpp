/*
 * Turns tab-separated text into table bytes: the text is cut into numbered lines of cells, the
 * cells are checked as UTF-8, the three header rows are checked against each other, and then each
 * row is checked and written in turn. The first problem found fills the error and ends the work
 * with no bytes. Escapes are decoded only after splitting, so an escaped tab or newline cannot
 * break up a cell or row.
 */
#include "TableSource.h"

#include <map>
#include <vector>

#include "data/TableWriter.h"
#include "toolkit/NumberParse.h"
#include "toolkit/StringHelper.h"

namespace {

// Both characters of a known escape are consumed together, so two backslashes and an n give one
// backslash and a plain n, not a newline. An unknown escape or a lone trailing backslash stays as
// written.
std::string Unescape(std::string_view cell) {
  std::string out;
  out.reserve(cell.size());
  for (size_t i = 0; i < cell.size(); ++i) {
    if (cell[i] == '\\' && i + 1 < cell.size()) {
      char n = cell[i + 1];
      if (n == 'n' || n == 't' || n == '\\') {
        out += n == 'n' ? '\n' : n == 't' ? '\t' : '\\';
        ++i;
        continue;
      }
    }
    out += cell[i];
  }
  return out;
}

}  // namespace

std::optional<std::string> TableSource::Compile(std::string_view text, const std::string& sourceName,
                                                const std::string& label, const std::string& keyField,
                                                std::string& error) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<std::pair<int, std::vector<std::string>>> lines;  // line number, cells
  int lineNo = 0;
  for (std::string& line : StringHelper::Split(text, '\n')) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    lines.emplace_back(lineNo, StringHelper::Split(line, '\t'));
  }
  auto fail = [&](int line, const std::string& what) {
    error = sourceName + ":" + std::to_string(line) + ": " + what;
    return std::nullopt;
  };
  for (const auto& [line, cells] : lines)
    for (size_t c = 0; c < cells.size(); ++c)
      if (size_t at = StringHelper::FindInvalidUtf8(cells[c]); at != std::string::npos)
        return fail(line, "cell " + std::to_string(c + 1) + ": not UTF-8 text (bad byte at offset " +
                              std::to_string(at) + " of the cell)");
  if (lines.size() < 3) return fail(lines.empty() ? 1 : lines.back().first, "needs the three header rows (names, types, key markers)");
  const auto& names = lines[0].second;
  const auto& types = lines[1].second;
  const auto& markers = lines[2].second;
  const size_t columns = names.size();
  for (int h = 1; h < 3; ++h)
    if (lines[h].second.size() != columns)
      return fail(lines[h].first, "expected " + std::to_string(columns) + " cells, found " +
                                      std::to_string(lines[h].second.size()));
  for (size_t c = 0; c < columns; ++c)
    if (types[c] != "string" && types[c] != "int")
      return fail(lines[1].first, "column " + names[c] + ": type must be string or int, not \"" +
                                      types[c] + "\"");

  std::vector<size_t> keyColumns;
  for (size_t c = 0; c < columns; ++c)
    if (markers[c] == "key" && (keyField.empty() || names[c] == keyField)) keyColumns.push_back(c);
  std::map<std::string, int> firstLineOfKey;

  TableWriter w;
  // The row count goes out before the rows are checked (5 kept lines give 2); a later failure
  // discards the local writer, count included.
  w.WriteHeader(label, static_cast<int32_t>(lines.size() - 3), names, types, markers);
  for (size_t r = 3; r < lines.size(); ++r) {
    const auto& [line, cells] = lines[r];
    if (cells.size() != columns)
      return fail(line, "expected " + std::to_string(columns) + " cells, found " + std::to_string(cells.size()));
    std::string key;
    // Built from decoded cells, so cells a and b give a+b.
    for (size_t i = 0; i < keyColumns.size(); ++i) key += (i ? "+" : "") + Unescape(cells[keyColumns[i]]);
    // A failed emplace keeps the earlier entry, which supplies the line number for the message.
    if (auto [it, added] = firstLineOfKey.emplace(key, line); !added)
      return fail(line, "the key \"" + key + "\" repeats line " + std::to_string(it->second) +
                            "; the game would drop this row");
    for (size_t c = 0; c < columns; ++c) {
      std::string value = Unescape(cells[c]);
      if (types[c] == "int") {
        auto v = NumberParse::Int32(value);
        if (!v) return fail(line, "column " + names[c] + ": \"" + value + "\" is not a 32-bit integer");
        w.WriteInt32(*v);
      } else {
        w.WriteString(value);
      }
    }
  }
  return std::move(w.bytes());
}
