#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>

// Appends what would leave the device, one JSON object per line, to analytics.jsonl in
// the writable data folder (the desktop stand-in for the analytics SDKs' uploads).
class AnalyticsRecorder {
 public:
  static void Append(nlohmann::json line);
  static std::filesystem::path File();
};
