/*
 * An abstract interface for design events, so level reporting runs the same against a phone
 * binding or a recorder.
 */
#pragma once
#include <string>

#include "analytics/AnalyticsDict.h"

// The GameAnalytics SDK: design events.
class GameAnalyticsSdk {
 public:
  virtual ~GameAnalyticsSdk() = default;
  virtual void Initialize() = 0;
  virtual void NewDesignEvent(const std::string& eventName, const AnalyticsDict& fields) = 0;
};
