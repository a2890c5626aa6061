#pragma once
#include "analytics/HeaderedAnalytics.h"

namespace Vsdk::Analytics {

// Sends events to the maker's SDK on iOS through the native bridge.
class QXAnalyticsIos : public HeaderedAnalytics {
 public:
  using HeaderedAnalytics::HeaderedAnalytics;

 protected:
  void Send(const std::string& eventid, const AnalyticsDict& payload) override;
};

}  // namespace Vsdk::Analytics
