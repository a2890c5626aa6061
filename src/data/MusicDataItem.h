/*
 * One row of the sound table, keyed by ID; the numbers start at 0 until Read fills them.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>

class TableReader;

struct MusicDataItem {
  static constexpr const char* kTableName = "MusicData";
  static constexpr const char* kKeyField = "ID";
  // Two empty strings at 1 byte each plus three int32 at 4 bytes: 2 + 12 = 14.
  static constexpr size_t kMinRowBytes = 14;

  std::string ID;
  std::string Name;  // clip under "Sounds/"
  int32_t Type = 0;  // 1 one-shot effect, 2 looping music
  int32_t Default = 0;
  int32_t Size = 0;  // volume in percent

  bool Read(TableReader& r);
  const std::string& Key() const { return ID; }
  std::shared_ptr<MusicDataItem> Clone() const { return std::make_shared<MusicDataItem>(*this); }
};
