#include "platform/resources/AssetFile.h"

#include <fstream>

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

namespace {

// The whole file in one read of its size, not a character at a time.
template <class Bytes>
bool ReadAll(const fs::path& file, Bytes& out) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  out.resize(static_cast<size_t>(size));
  in.seekg(0);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size)) || size == 0;
}

}  // namespace

bool AssetFile::ReadText(const fs::path& file, std::string& out) { return ReadAll(file, out); }

std::vector<uint8_t> AssetFile::ReadBytes(const fs::path& file, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!ReadAll(file, bytes)) {
    if (error) *error = "cannot open the file";
    return {};
  }
  if (bytes.empty() && error) *error = "the file is empty";
  return bytes;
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
