// Device: what the game may ask of the machine it runs on: system language, a
// persistent device id, model, network reachability, app version, screen size and safe
// area, sleep timeout, vibration and the clipboard.
// Depends on: storage (the device id's folder), math, log, SDL2, OpenSSL (random ids).
// Does not: send anything over the network, or schedule notifications.
#pragma once
#include <optional>
#include <string>

#include "platform/device/NetworkReachability.h"
#include "platform/device/SleepTimeout.h"
#include "platform/device/SystemLanguage.h"
#include "platform/math/Rect.h"

namespace rw {

// What the game may ask about the device it runs on.
class Device {
 public:
  // The user's first preferred locale (SDL, else LC_ALL / LC_MESSAGES / LANG).
  static SystemLanguage systemLanguage();
  // Pins the answer (tests, a language chosen on the command line); nullopt clears it.
  static void SetSystemLanguage(std::optional<SystemLanguage> language);

  // A random UUID made on first use and kept in the writable data folder.
  /// A file that does not hold an id is logged and replaced; when the id cannot be
  /// written it lasts this run only (logged).
  static std::string deviceUniqueIdentifier();
  // The machine's product name, or "Linux PC".
  static std::string deviceModel();

  /// Probed on every call unless pinned with SetInternetReachability.
  static NetworkReachability internetReachability();
  static void SetInternetReachability(std::optional<NetworkReachability> reachability);

  // The game's version, from the build.
  static std::string appVersion();

  // Set by the display. The safe area is the whole screen unless one is set.
  static void SetScreen(int width, int height);
  static int screenWidth();
  static int screenHeight();
  static void SetSafeArea(std::optional<Rect> area);
  static Rect safeArea();

  // Seconds, or SleepTimeout::NeverSleep / SleepTimeout::SystemSetting. On desktop
  // NeverSleep holds off the screen saver while the game runs.
  static void SetSleepTimeout(int timeout);
  static int sleepTimeout();
};

}  // namespace rw
