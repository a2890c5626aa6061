/*
 * The interface the game uses to reach one analytics service: set-up, four forms of event, level
 * progress and the user's level. HeaderedAnalytics reduces the four event forms to a single map.
 */
#pragma once
#include <string>

#include "analytics/AnalyticsDict.h"

namespace Vsdk::Analytics {

// One analytics service behind the fan-out.
class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  virtual void OnInit() = 0;
  virtual void Event(const std::string& eventid) = 0;
  // HeaderedAnalytics sends val as decimal text under the event's name, beside dict.
  virtual void Event(const std::string& eventid, const AnalyticsDict& dict, int val) = 0;
  virtual void Event(const std::string& eventid, const std::string& label) = 0;
  virtual void Event(const std::string& eventid, const AnalyticsDict& dict) = 0;
  virtual void StartLevel(const std::string& levelid) = 0;
  virtual void FinishLevel(const std::string& levelid) = 0;
  virtual void FailLevel(const std::string& levelid) = 0;
  virtual void SetUserLevel(int level) = 0;
};

}  // namespace Vsdk::Analytics
