#pragma once
#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>

// Appends what would leave the device, one JSON object per line, to analytics.jsonl in
// the writable data folder (the desktop stand-in for the analytics SDKs' uploads).
// Lines that cannot be written (a full or read-only folder) are kept in memory, the
// newest kKeptLines of them, and written ahead of the next line once writing works; a
// failed write is cut back so the file never holds half a line.
class AnalyticsRecorder {
 public:
  static constexpr size_t kKeptLines = 1000;
  static void Append(nlohmann::json line);
  static std::filesystem::path File();
};
