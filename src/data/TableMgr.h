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
    if (!data) rw::Log::Error("Cannot load data from table:\t" + std::string(Table::Row::element_type::kTableName));
  }

  // Blanks around the id are ignored; blanks inside it are not.
  static Row GetDataItemById(std::string_view id) {
    std::string key(StringHelper::Trim(id));
    if (!data) {
      // Logged like a miss: a table that never loaded holds no row.
      rw::Log::Error("fail to get data from " + std::string(Table::Row::element_type::kTableName) +
                     " , the key = " + key + "!!");
      return nullptr;
    }
    return data->GetColume(key);
  }

  static inline std::shared_ptr<Table> data;
};
