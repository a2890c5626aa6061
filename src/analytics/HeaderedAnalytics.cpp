/*
 * Builds one map per event and hands it to the service's Send. Each Event form asks HeadWith for
 * the header plus parameters, and an empty result ends the event in SendIf.
 */
#include "analytics/HeaderedAnalytics.h"

namespace Vsdk::Analytics {

void HeaderedAnalytics::SendIf(const std::string& eventid, const std::optional<AnalyticsDict>& payload) {
  if (payload) Send(eventid, *payload);
}

void HeaderedAnalytics::Event(const std::string& eventid) { SendIf(eventid, HeadWith({})); }

void HeaderedAnalytics::Event(const std::string& eventid, const AnalyticsDict& dict, int val) {
  auto payload = HeadWith(dict);
  // emplace never overwrites: if the payload already holds "a", event "a" with val 5 fails to
  // insert and the event is dropped.
  if (payload && !payload->emplace(eventid, std::to_string(val)).second) payload.reset();
  SendIf(eventid, payload);
}

void HeaderedAnalytics::Event(const std::string& eventid, const std::string& label) {
  SendIf(eventid, HeadWith({{eventid, label}}));
}

void HeaderedAnalytics::Event(const std::string& eventid, const AnalyticsDict& dict) {
  SendIf(eventid, HeadWith(dict));
}

}  // namespace Vsdk::Analytics
