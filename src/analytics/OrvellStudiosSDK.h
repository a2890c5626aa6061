#pragma once
#include <string>

// Reports level steps to the publisher's side: its analytics kit, GameAnalytics design
// events and Facebook app events. Starts Facebook and Adjust once the kit is ready.
class OrvellStudiosSDK {
 public:
  // Runs once when the app starts (a start-up hook).
  static void OnGameStart();
  static void InitCallback();
  // Facebook screens covering the game stop it (time scale 0) until it shows again.
  static void OnHideGame(bool isGameShown);

  // levelId is the level scene's name, score the coin balance as decimal text.
  static void SendStart(const std::string& levelId, const std::string& score);
  static void SendComplete(const std::string& levelId, const std::string& score);
  static void SendFailed(const std::string& levelId, const std::string& score);
  static void SendReStart(const std::string& levelId, const std::string& score);
  static void SendFb(const std::string& evt, const std::string& levelId, const std::string& score);
  static void SendGA(const std::string& evt, const std::string& levelId, const std::string& score);

 private:
  static void OnKitInitialised();
};
