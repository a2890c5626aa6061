#pragma once
#include <filesystem>
#include <optional>
#include <string>

class FileHelper {
 public:
  // The whole file, or none when it cannot be read.
  static std::optional<std::string> ReadAll(const std::filesystem::path& path);
  // Replaces the file in one step (rw::AtomicFile): a crash leaves the old or the new
  // contents, never half of them. False with `error` set when it could not.
  static bool WriteAll(const std::filesystem::path& path, const std::string& bytes, std::string& error);
};
