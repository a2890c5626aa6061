#pragma once
#include <map>
#include <string>
#include <vector>

#include "ads/AdsPosType.h"

// The analytics names of each placement's stages: requested, shown, completed, failed.
struct AnalyticsConfig {
  static const std::map<AdsPosType, std::vector<std::string>> AnalyticsEvts;
  static constexpr int AdsRequsetCount = 3;
};
