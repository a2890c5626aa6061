/*
 * One row of the string table: an id and its text in three languages, with the id as the row's
 * key.
 */
#pragma once
#include <memory>
#include <string>

class TableReader;

struct LanguageItem {
  static constexpr const char* kTableName = "Language";
  static constexpr const char* kKeyField = "Id";
  /* Four strings, each at least a one-byte length when empty: 4 bytes. */
  static constexpr size_t kMinRowBytes = 4;

  std::string Id;
  std::string ChineseSimplified;
  std::string English;
  std::string Japanese;

  bool Read(TableReader& r);
  const std::string& Key() const { return Id; }
  std::shared_ptr<LanguageItem> Clone() const { return std::make_shared<LanguageItem>(*this); }
};
