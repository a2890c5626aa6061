#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/TableWriter.h"

// Table files built in memory for the tests.
struct TableFixture {
  static std::span<const uint8_t> Span(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
  }

  // A MusicData file with the given column names (key marker on the first) and rows of
  // (ID, Name, Type, Default, Size).
  struct MusicRow {
    std::string id, name;
    int32_t type, def, size;
  };
  static std::string Music(const std::vector<MusicRow>& rows,
                           std::vector<std::string> names = {"ID", "Name", "Type", "Default", "Size"},
                           std::vector<std::string> markers = {"key", "", "", "", ""}) {
    TableWriter w;
    std::vector<std::string> second(names.size(), "x");
    w.WriteHeader("MusicData", static_cast<int32_t>(rows.size()), names, second, markers);
    for (const auto& r : rows) {
      w.WriteString(r.id);
      w.WriteString(r.name);
      w.WriteInt32(r.type);
      w.WriteInt32(r.def);
      w.WriteInt32(r.size);
    }
    return w.bytes();
  }

  // A BasicConfig file of (Id, data) rows.
  static std::string Basic(const std::vector<std::pair<std::string, std::string>>& rows) {
    TableWriter w;
    w.WriteHeader("BasicConfig", static_cast<int32_t>(rows.size()), {"Id", "data"}, {"string", "string"},
                  {"key", ""});
    for (const auto& [id, data] : rows) {
      w.WriteString(id);
      w.WriteString(data);
    }
    return w.bytes();
  }
};
