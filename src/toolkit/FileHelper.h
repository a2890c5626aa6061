#pragma once
#include <filesystem>
#include <optional>
#include <string>

class FileHelper {
 public:
  // The whole file, or none when it cannot be read.
  static std::optional<std::string> ReadAll(const std::filesystem::path& path);
  // Writes through a temporary file and a rename, so a crash leaves the old or the new
  // contents, never half of them.
  static bool WriteAll(const std::filesystem::path& path, const std::string& bytes);
};
