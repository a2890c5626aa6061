#pragma once
#include <nlohmann/json.hpp>

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class GameAdsManager;

// Fetches the ads configuration (interstitial interval, ad-unit ids per network group)
// from the maker's server, caches both replies and sets up a façade from the cache. A
// fetched configuration takes effect at the next start.
class QXConfigGetter : public rw::Behaviour {
 public:
  static constexpr const char* header = "Content-Type";
  static constexpr const char* headerVal = "application/json";
  static constexpr const char* key_config1data = "qx_config1data";
  static constexpr const char* key_config2data = "qx_config2data";
  static constexpr int defaultInterSpace = 45;

  static inline std::string channel = "IOS";
  static inline std::string ma = "test";

  // The account constants, from the settings file (never logged).
  static std::string appid();
  static std::string packageName();
  static std::string qxAdsConfig1();
  static std::string qxAdsConfig2();
  static std::string defauleAppid();
  static std::string defauleAppkey();
  static std::string defaultIniterId();
  static std::string defaulVideoId();
  static std::string defaultBannerId();

  void OnInit(const std::string& channelStr);
  void InitConfig();
  bool SetDefaultValue1();
  bool SetDefaultValue2();
  void OnConfig1Init(bool ok, const std::string& text);
  void OnConfig2Init(bool ok, const std::string& text);
  void PostMsUserInfo() {}
  void OnInitAdsMgr();
  // {"appid": …, "data": Base64 of the encrypted request map}.
  std::string BuildRequestBody();

  std::string mc = "testmac";
  std::string config1Data, config2Data;
  nlohmann::json config1Dic = nlohmann::json::object();
  nlohmann::json config2Dic = nlohmann::json::object();
  rw::Ref<GameAdsManager> gameAdsManager;

 private:
  rw::Routine SendRequests(std::string body);
};
