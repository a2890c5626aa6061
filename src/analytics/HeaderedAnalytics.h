#pragma once
#include "analytics/AnalyticsBase.h"

namespace Vsdk::Analytics {

// A service that sends each event as one map: the common header, then the event's
// parameters (the label or the value under the event's own name). An event whose
// parameters repeat a key is not sent.
class HeaderedAnalytics : public AnalyticsBase {
 public:
  using AnalyticsBase::AnalyticsBase;
  void Event(const std::string& eventid) override;
  void Event(const std::string& eventid, const AnalyticsDict& dict, int val) override;
  void Event(const std::string& eventid, const std::string& label) override;
  void Event(const std::string& eventid, const AnalyticsDict& dict) override;

 protected:
  virtual void Send(const std::string& eventid, const AnalyticsDict& payload) = 0;

 private:
  void SendIf(const std::string& eventid, const std::optional<AnalyticsDict>& payload);
};

}  // namespace Vsdk::Analytics
