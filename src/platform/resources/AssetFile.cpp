#include "platform/resources/AssetFile.h"

#include <fstream>
#include <iterator>

#include "platform/log/Log.h"
#include "platform/storage/DataPaths.h"

namespace fs = std::filesystem;

namespace rw {

std::string AssetFile::Label(const fs::path& file) {
  std::error_code ec;
  fs::path rel = fs::relative(file, DataPaths::PackagedDir(), ec);
  if (ec || rel.empty() || *rel.begin() == "..") return file.string();
  return rel.generic_string();
}

bool AssetFile::ReadText(const fs::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

nlohmann::json AssetFile::ReadJson(const fs::path& file, bool& ok) {
  ok = false;
  std::string text;
  if (!ReadText(file, text)) {
    Log::Error(Label(file) + ": cannot be read");
    return nullptr;
  }
  try {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
    ok = true;
    return j;
  } catch (const nlohmann::json::exception& e) {
    // A syntax fault or a number too large for a double (1e400), both thrown while
    // parsing: "[json.exception.parse_error.101] parse error at line 3, ..." without the tag.
    std::string what = e.what();
    if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
    Log::Error(Label(file) + ": " + what);
    return nullptr;
  }
}

}  // namespace rw
