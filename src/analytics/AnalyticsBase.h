#pragma once
#include <optional>
#include <string>

#include "analytics/IAnalytics.h"

namespace Vsdk::Analytics {

// A service that does nothing, with the common event header the real services send.
class AnalyticsBase : public IAnalytics {
 public:
  AnalyticsBase(std::string appid = "", std::string chanelId = "")
      : atAppid(std::move(appid)), atChanelId(std::move(chanelId)) {}

  void OnInit() override {}
  void Event(const std::string&) override {}
  void Event(const std::string&, const AnalyticsDict&, int) override {}
  void Event(const std::string&, const std::string&) override {}
  void Event(const std::string&, const AnalyticsDict&) override {}
  void StartLevel(const std::string&) override {}
  void FinishLevel(const std::string&) override {}
  void FailLevel(const std::string&) override {}
  void SetUserLevel(int) override {}

  // "time" (today's UTC date, short form), "deviceid", "version".
  static AnalyticsDict GetEventHead();

  std::string atAppid;
  std::string atChanelId;

 protected:
  // The head with `extra` added after it; none when a key repeats (the event is then
  // not sent).
  static std::optional<AnalyticsDict> HeadWith(const AnalyticsDict& extra);
};

}  // namespace Vsdk::Analytics
