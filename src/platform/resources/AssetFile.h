#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rw {

// Reading packaged files, with the file named the same way in every log line.
class AssetFile {
 public:
  // The path below the packaged folder ("Scenes/Boot.scene.json"), else as given.
  static std::string Label(const std::filesystem::path& file);
  // False when the file cannot be read (nothing logged).
  static bool ReadText(const std::filesystem::path& file, std::string& out);
  // The file's bytes; empty, with `error` set, when it cannot be read or is empty.
  static std::vector<uint8_t> ReadBytes(const std::filesystem::path& file, std::string* error = nullptr);
  // JSON with comments allowed; on failure one error line and null.
  static nlohmann::json ReadJson(const std::filesystem::path& file, bool& ok);
};

}  // namespace rw
