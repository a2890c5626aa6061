#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace rw {

// Reading packaged files, with the file named the same way in every log line.
class AssetFile {
 public:
  // The path below the packaged folder ("Scenes/Boot.scene.json"), else as given.
  static std::string Label(const std::filesystem::path& file);
  // False when the file cannot be read (nothing logged).
  static bool ReadText(const std::filesystem::path& file, std::string& out);
  // JSON with comments allowed; on failure one error line and null.
  static nlohmann::json ReadJson(const std::filesystem::path& file, bool& ok);
};

}  // namespace rw
