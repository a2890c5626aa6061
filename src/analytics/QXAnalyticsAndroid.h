#pragma once
#include "analytics/HeaderedAnalytics.h"

namespace Vsdk::Analytics {

// Sends events to the maker's SDK on Android as flat JSON text.
class QXAnalyticsAndroid : public HeaderedAnalytics {
 public:
  using HeaderedAnalytics::HeaderedAnalytics;

 protected:
  void Send(const std::string& eventid, const AnalyticsDict& payload) override;
};

}  // namespace Vsdk::Analytics
