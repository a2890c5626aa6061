#include "toolkit/GameSettings.h"

#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/log/Log.h"
#include "platform/storage/DataPaths.h"

using namespace rw;

namespace {
std::optional<nlohmann::json> gRoot;

// An object read from `file`; null when the file is absent, unreadable or not an object.
nlohmann::json ReadObject(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return nullptr;
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  try {
    nlohmann::json j = nlohmann::json::parse(text.str());
    if (j.is_object()) return j;
    Log::Error("Settings: " + file.string() + " is not a JSON object; its settings are ignored");
  } catch (const nlohmann::json::parse_error& e) {
    // Only the position: the parser's message quotes the text, which may hold a secret.
    Log::Error("Settings: " + file.string() + " is not valid JSON (at byte " + std::to_string(e.byte) +
               "); its settings are ignored");
  } catch (const nlohmann::json::exception&) {
    // A number too large for a double (1e400); its message would quote the number.
    Log::Error("Settings: " + file.string() + " holds a number out of range; its settings are ignored");
  }
  return nullptr;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// Plain http is only for servers on this device: the host must be a loopback name, with
// no user part that would make the text before "@" look like the host.
bool IsLoopbackHttp(std::string_view address) {
  constexpr std::string_view scheme = "http://";
  if (!StartsWithNoCase(address, scheme)) return false;
  std::string_view authority = address.substr(scheme.size());
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (authority.find('@') != std::string_view::npos) return false;
  std::string_view host = authority;
  if (host.starts_with('[')) host = host.substr(0, host.find(']') + 1);
  else host = host.substr(0, host.find(':'));
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

const nlohmann::json* Find(std::string_view pointer) {
  try {
    nlohmann::json::json_pointer p{std::string(pointer)};
    const nlohmann::json& root = GameSettings::Root();
    return root.contains(p) ? &root.at(p) : nullptr;
  } catch (const nlohmann::json::exception&) {
    return nullptr;
  }
}
}  // namespace

std::filesystem::path GameSettings::PackagedFile() { return DataPaths::PackagedDir() / "Settings" / "settings.json"; }
std::filesystem::path GameSettings::OverrideFile() { return DataPaths::WritableDir() / "settings.json"; }

const nlohmann::json& GameSettings::Root() {
  if (!gRoot) Reload();
  return *gRoot;
}

void GameSettings::Reload() {
  nlohmann::json root = ReadObject(PackagedFile());
  if (root.is_null()) root = nlohmann::json::object();
  nlohmann::json over = ReadObject(OverrideFile());
  if (!over.is_null()) root.merge_patch(over);
  gRoot = std::move(root);
}

std::string GameSettings::GetString(std::string_view pointer, std::string_view def) {
  const nlohmann::json* v = Find(pointer);
  if (!v) return std::string(def);
  if (v->is_string()) return v->get<std::string>();
  Log::Error("Settings: " + std::string(pointer) + " is not a text; the default is used");
  return std::string(def);
}

int GameSettings::GetInt(std::string_view pointer, int def) {
  const nlohmann::json* v = Find(pointer);
  if (!v) return def;
  if (v->is_number_integer()) return v->get<int>();
  Log::Error("Settings: " + std::string(pointer) + " is not an integer; the default is used");
  return def;
}

std::string GameSettings::GetServiceAddress(std::string_view pointer) {
  std::string address = GetString(pointer);
  if (address.empty() || StartsWithNoCase(address, "https://") || IsLoopbackHttp(address)) return address;
  Log::Error("Settings: " + std::string(pointer) + " is not an https address; the service is not used");
  return "";
}
