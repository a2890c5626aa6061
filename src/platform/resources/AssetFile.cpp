#include "platform/resources/AssetFile.h"

#include <fstream>
#include <iterator>

#include "platform/log/Log.h"
#include "platform/serialize/JsonText.h"
#include "platform/storage/DataPaths.h"

namespace fs = std::filesystem;

namespace rw {

std::string AssetFile::Label(const fs::path& file) {
  // Files are named from the packaged folder, so the lexical form is the answer
  // without resolving links on the disk; anything else goes the long way.
  const fs::path base = DataPaths::PackagedDir();
  fs::path rel = file.lexically_relative(base);
  if (rel.empty() || *rel.begin() == "..") {
    std::error_code ec;
    rel = fs::relative(file, base, ec);
    if (ec || rel.empty() || *rel.begin() == "..") return file.string();
  }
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
  auto j = JsonText::Parse(text, Label(file), {.comments = true});
  if (!j) return nullptr;
  ok = true;
  return *std::move(j);
}

}  // namespace rw
