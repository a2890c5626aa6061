/*
 * Moves whole files between disk and memory as unmodified bytes, leaving writes to AtomicFile.
 */
#include "toolkit/FileHelper.h"

#include <fstream>
#include <sstream>

#include "platform/storage/AtomicFile.h"

std::optional<std::string> FileHelper::ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  // An empty file sets failbit on `ss`, not on `in`, so it gives an empty string rather than none.
  if (in.bad()) return std::nullopt;
  return std::move(ss).str();
}

bool FileHelper::WriteAll(const std::filesystem::path& path, const std::string& bytes, std::string& error) {
  return rw::AtomicFile::Write(path, bytes, error);
}
