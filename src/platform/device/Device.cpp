/*
 * Answers questions about the machine from one process-wide state that the setters write and the
 * getters read. Language and reachability are worked out anew on each call unless a value is
 * pinned, while the device id is loaded or made once and reused as long as the writable folder
 * stays the same. Screen size and sleep timeout return what was last set.
 */
#include "platform/device/Device.h"

#include <SDL.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <system_error>

#include "platform/device/NetworkProbe.h"
#include "platform/log/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataPaths.h"

namespace fs = std::filesystem;

namespace rw {

namespace {

// An empty optional means that nothing is pinned: the getter then detects the value or, for the
// safe area, uses the full screen. The size given here holds until SetScreen is called.
struct State {
  std::optional<SystemLanguage> language;
  std::optional<NetworkReachability> reachability;
  std::string id;
  fs::path idFolder;  // where `id` was read from
  int width = 450, height = 800;
  std::optional<Rect> safeArea;
  int sleepTimeout = SleepTimeout::SystemSetting;
};

// The state is built on the first call, so it is ready even for code that runs during static
// initialization.
State& S() {
  static State s;
  return s;
}

std::string Trim(std::string s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// "zh_TW.UTF-8@euro" -> ("zh", "TW")
SystemLanguage FromPosixLocale(std::string_view locale) {
  // The encoding and modifier go first, so that "C.UTF-8" becomes "C", which matches no language
  // code and gives Unknown.
  locale = locale.substr(0, locale.find_first_of(".@"));
  const size_t sep = locale.find_first_of("_-");
  return SystemLanguageFromLocale(locale.substr(0, sep),
                                  sep == std::string_view::npos ? "" : locale.substr(sep + 1));
}

SystemLanguage DetectLanguage() {
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    std::optional<SystemLanguage> found;
    // SDL ends its list with an entry whose language is null, so the first one is tested before
    // use. The strings belong to the list and must be converted before it is freed. A locale that
    // maps to Unknown still counts as found, and the environment is then not asked.
    if (locales[0].language)
      found = SystemLanguageFromLocale(locales[0].language, locales[0].country ? locales[0].country : "");
    SDL_free(locales);
    if (found) return *found;
  }
  // This is the POSIX order of precedence. The first variable that is set and not empty decides,
  // even when its language is unknown.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return FromPosixLocale(v);
  return SystemLanguage::Unknown;
}

// Accepts lower case only, which is what NewUuid writes; an id in upper case would be replaced.
bool IsUuid(const std::string& s) {
  static const std::regex kUuid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
  return std::regex_match(s, kUuid);
}

std::string NewUuid() {
  unsigned char b[16];
  if (RAND_bytes(b, sizeof b) != 1) {
    std::random_device rd;
    for (auto& c : b) c = static_cast<unsigned char>(rd());
  }
  // Only the top bits are forced: 0xff becomes 0x4f here and 0xbf on the next line, which leaves
  // 122 random bits.
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);  // version 4
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string s;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
    s += kHex[b[i] >> 4];
    s += kHex[b[i] & 15];
  }
  return s;
}

std::string LoadOrMakeId(const fs::path& folder) {
  const fs::path file = folder / "device_id";
  std::error_code ec;
  // With an error code, exists does not throw; a folder that cannot be examined counts as having
  // no id file.
  if (fs::exists(file, ec)) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    if (std::string id = Trim(ss.str()); IsUuid(id)) return id;
    Log::Error("Device: " + file.string() + " does not hold a device id; making a new one");
  }
  std::string id = NewUuid();
  // Replaced in one step, so a crash never leaves half an id.
  std::string error;
  if (!AtomicFile::Write(file, id + "\n", error))
    Log::Error("Device: cannot write " + file.string() + " (" + error + "); the device id lasts this run only");
  return id;
}

}  // namespace

SystemLanguage Device::systemLanguage() { return S().language ? *S().language : DetectLanguage(); }

void Device::SetSystemLanguage(std::optional<SystemLanguage> language) { S().language = language; }

std::string Device::deviceUniqueIdentifier() {
  State& s = S();
  const fs::path folder = DataPaths::WritableDir();
  // A changed data folder has its own id file, so the cached id is dropped and read again. An id
  // that could not be written is cached too, which keeps it stable while the folder stays the
  // same.
  if (s.id.empty() || s.idFolder != folder) {
    s.id = LoadOrMakeId(folder);
    s.idFolder = folder;
  }
  return s.id;
}

std::string Device::deviceModel() {
  std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
  std::string name;
  std::getline(in, name);
  // A missing or unreadable file leaves the name empty, as does one with only white space, and the
  // fallback is used.
  name = Trim(name);
  return name.empty() ? "Linux PC" : name;
}

NetworkReachability Device::internetReachability() {
  return S().reachability ? *S().reachability : NetworkProbe::Reachability();
}

void Device::SetInternetReachability(std::optional<NetworkReachability> reachability) {
  S().reachability = reachability;
}

std::string Device::appVersion() { return RW_APP_VERSION; }

void Device::SetScreen(int width, int height) {
  S().width = width;
  S().height = height;
}

int Device::screenWidth() { return S().width; }
int Device::screenHeight() { return S().height; }

void Device::SetSafeArea(std::optional<Rect> area) { S().safeArea = area; }

Rect Device::safeArea() {
  const State& s = S();
  return s.safeArea ? *s.safeArea : Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
}

void Device::SetSleepTimeout(int timeout) {
  S().sleepTimeout = timeout;
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    // Any value but NeverSleep, a number of seconds included, turns the screen saver back on.
    // Without SDL video the value is only stored.
    if (timeout == SleepTimeout::NeverSleep)
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
  }
}

int Device::sleepTimeout() { return S().sleepTimeout; }

}  // namespace rw
