#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/log/Log.h"
#include "toolkit/StringHelper.h"

// The static manager of one table: the loaded table (none until its file was read) and
// lookups by id.
template <class Table>
class TableMgr {
 public:
  using Row = typename Table::Row;

  static void InitData(std::span<const uint8_t> bytes) {
    data = Table::Create(bytes, true);
    // Appended in place: GCC 12 warns falsely when + moves a short temporary.
    if (!data) rw::Log::Error(std::string("Cannot load data from table:\t").append(Table::Row::element_type::kTableName));
  }

  // Blanks around the id are ignored; blanks inside it are not.
  static Row GetDataItemById(std::string_view id) {
    std::string key(StringHelper::Trim(id));
    if (!data) {
      // Logged like a miss: a table that never loaded holds no row.
      std::string line = "fail to get data from ";
      line.append(Table::Row::element_type::kTableName).append(" , the key = ").append(key).append("!!");
      rw::Log::Error(line);
      return nullptr;
    }
    return data->GetColume(key);
  }

  static inline std::shared_ptr<Table> data;
};
