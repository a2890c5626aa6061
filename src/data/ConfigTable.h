#pragma once
#include <cstdint>
#include <memory>
#include <initializer_list>
#include <span>
#include <string_view>
#include <string>
#include <vector>

#include "data/RowMap.h"
#include "data/TableReader.h"
#include "platform/log/Log.h"

// The shape shared by every table: rows keyed by their id text, plus the keys in file
// order (repeats included). Item supplies its table name, key field name, its fixed
// row layout (Read) and its key field value (Key).
template <class Table, class Item>
class ConfigTable {
 public:
  using Row = std::shared_ptr<Item>;

  static std::shared_ptr<Table> Create(std::span<const uint8_t> bytes, bool isInit) {
    auto table = std::make_shared<Table>();
    if (isInit) table->Init(bytes);
    return table;
  }

  // Parses a table file. A file that ends early, holds a bad length or has bytes after
  // its last declared row is reported in one error line naming the table and the byte
  // offset; the rows read stay.
  void Init(std::span<const uint8_t> bytes) {
    TableReader r(bytes);
    std::string label;
    int32_t rowCount = 0, columnCount = 0;
    r.ReadString(label);
    r.ReadInt32(rowCount);
    r.ReadInt32(columnCount);
    if (!r.failed() && (rowCount < 0 || columnCount < 0)) {
      rw::Log::Error(Text({"error when reading table : ", Item::kTableName,
                           ", negative row or column count (", std::to_string(rowCount), ", ",
                           std::to_string(columnCount), ") in the header at byte offset 4"}));
      return;
    }
    // Each header string takes at least one byte: a larger count cannot be real.
    if (!r.failed() && static_cast<uint64_t>(columnCount) * 3 > r.remaining()) {
      ReportFailure(r.offset(), "3 header rows of " + std::to_string(columnCount) +
                                    " strings cannot fit the " + std::to_string(r.remaining()) +
                                    " bytes left",
                    0, rowCount);
      return;
    }
    std::vector<std::string> names(columnCount), markers(columnCount);
    std::string ignored;
    for (auto& n : names) r.ReadString(n);
    for (int32_t i = 0; i < columnCount; ++i) r.ReadString(ignored);
    for (auto& m : markers) r.ReadString(m);
    if (r.failed()) {
      ReportFailure(r.failOffset(), r.failReason() + " in the header", 0, rowCount);
      return;
    }
    // The key repeats the id once per column marked "key" under the key field's name.
    int keyParts = 0;
    for (int32_t i = 0; i < columnCount; ++i)
      if (markers[i] == "key" && names[i] == Item::kKeyField) ++keyParts;

    // Rows live in one block; the map's handles share it, so a row costs no allocation
    // of its own. A count the remaining bytes cannot hold is not reserved for.
    size_t expected = std::min<size_t>(static_cast<size_t>(rowCount), r.remaining() / Item::kMinRowBytes);
    auto rows = std::make_shared<std::vector<Item>>();
    rows->reserve(expected);
    int32_t read = 0;
    for (; read < rowCount; ++read) {
      Item item;
      if (!item.Read(r)) break;
      rows->push_back(std::move(item));
    }
    data.reserve(data.size() + rows->size());
    const size_t first = keysList.size();
    keysList.reserve(first + rows->size());
    for (const Item& item : *rows) keysList.push_back(MakeKey(item.Key(), keyParts));
    // The map's slots are touched in hash order; asking for a slot a few rows ahead
    // hides most of each insert's cache miss.
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < rows->size(); ++i) {
      if (i + kAhead < rows->size()) data.Prefetch(keysList[first + i + kAhead]);
      auto [it, added] = data.try_emplace(keysList[first + i], Row(rows, &(*rows)[i]));
      if (!added) {
        rw::Log::Error(Text({"error when loading table : ", Item::kTableName, ", colName : ", it->first}));
        rw::Log::Exception(Text({"An item with the same key has already been added. Key: ", it->first}));
      }
    }
    if (r.failed()) {
      ReportFailure(r.failOffset(), r.failReason(), read, rowCount);
    } else if (r.remaining() > 0) {
      // Bytes behind the declared rows: most likely a file of another table's layout.
      rw::Log::Error(Text({"error when reading table : ", Item::kTableName, ", ", std::to_string(r.remaining()),
                           " bytes left after the last of the ", std::to_string(rowCount),
                           " declared rows, at byte offset ", std::to_string(r.offset()),
                           " (the file may have another table's layout)"}));
    }
  }

  // The row with exactly that key, or none (logged).
  Row GetColume(const std::string& key) const {
    auto it = data.find(key);
    if (it != data.end()) return it->second;
    rw::Log::Error(Text({"fail to get data from ", Item::kTableName, " , the key = ", key, "!!"}));
    return nullptr;
  }
  const RowMap<Row>& GetDataDic() const { return data; }
  const std::vector<std::string>& GetKeyList() const { return keysList; }

 protected:
  RowMap<Row> data;
  std::vector<std::string> keysList;

 private:
  static std::string Text(std::initializer_list<std::string_view> parts) {
    std::string s;
    for (std::string_view p : parts) s += p;
    return s;
  }

  static std::string MakeKey(const std::string& id, int parts) {
    if (parts == 1) return id;
    std::string key;
    for (int i = 0; i < parts; ++i) {
      if (i) key += '+';
      key += id;
    }
    return key;
  }

  static void ReportFailure(size_t offset, const std::string& reason, int32_t rowsRead, int32_t rowCount) {
    rw::Log::Error(Text({"error when reading table : ", Item::kTableName, ", stopped at byte offset ",
                         std::to_string(offset), ": ", reason, " (", std::to_string(rowsRead), " of ",
                         std::to_string(rowCount), " rows read)"}));
  }
};
