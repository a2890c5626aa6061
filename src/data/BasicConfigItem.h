/*
 * Describes one id-and-text row to ConfigTable, which uses its names, minimum size, Read and Key.
 */
#pragma once
#include <memory>
#include <string>

class TableReader;

struct BasicConfigItem {
  static constexpr const char* kTableName = "BasicConfig";
  static constexpr const char* kKeyField = "Id";
  /* Two strings of at least one byte each; 100 bytes left therefore reserve at most 50 rows. */
  static constexpr size_t kMinRowBytes = 2;

  std::string Id;
  std::string data;

  bool Read(TableReader& r);
  const std::string& Key() const { return Id; }
  std::shared_ptr<BasicConfigItem> Clone() const { return std::make_shared<BasicConfigItem>(*this); }
};
