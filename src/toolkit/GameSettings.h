#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>

// The game's settings: Settings/settings.json of the packaged folder, overridden key by
// key by settings.json in the writable folder. Values may be secrets (keys, tokens,
// server addresses): they are never logged, only the file and the setting's path are.
class GameSettings {
 public:
  // `pointer` is a JSON pointer such as "/ads/serverAddress". A missing setting gives
  // `def`; one of another type gives `def` and one log line.
  static std::string GetString(std::string_view pointer, std::string_view def = "");
  static int GetInt(std::string_view pointer, int def = 0);
  // The address of an outside service: an https address, or plain http to this device
  // (127.0.0.1, localhost, [::1]) for local servers. Missing or empty gives "" (the
  // service is not configured); any other address gives "" and one log line, so no
  // request carries keys or data in the clear.
  static std::string GetServiceAddress(std::string_view pointer);
  // The rule GetServiceAddress applies: https, or plain http to this device.
  static bool IsServiceAddress(std::string_view address);
  static const nlohmann::json& Root();
  // Reads both files again (after the data folders changed).
  static void Reload();

  static std::filesystem::path PackagedFile();
  static std::filesystem::path OverrideFile();
};
