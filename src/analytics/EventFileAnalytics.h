#pragma once
#include "analytics/HeaderedAnalytics.h"

namespace Vsdk::Analytics {

// The desktop build's analytics service: every event with its header and parameters,
// and every level call, is appended to the event file.
class EventFileAnalytics : public HeaderedAnalytics {
 public:
  void StartLevel(const std::string& levelid) override;
  void FinishLevel(const std::string& levelid) override;
  void FailLevel(const std::string& levelid) override;
  void SetUserLevel(int level) override;

 protected:
  void Send(const std::string& eventid, const AnalyticsDict& payload) override;
};

}  // namespace Vsdk::Analytics
