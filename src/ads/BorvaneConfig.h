#pragma once
#include <string>

// Ads account settings record of the SDK bootstrap. Nothing reads it; the values that
// matter come from the settings file or the remote configuration.
struct BorvaneConfig {
  bool IsUseAndroidSdk = true;
  bool IsUseIosSdk = true;
  std::string ToponAppId;
  std::string TopOnAppKey;
  std::string AdsInterId;
  std::string AdsRewardId;
  std::string AdsBannerId;
  int AdsInterSpaceTime = 0;
};
