/*
 * Turns analytics calls into recorder lines of two shapes: events carry "event" and "data", while
 * level calls carry "call" and their argument.
 */
#include "analytics/EventFileAnalytics.h"

#include "analytics/AnalyticsRecorder.h"

namespace Vsdk::Analytics {

void EventFileAnalytics::Send(const std::string& eventid, const AnalyticsDict& payload) {
  AnalyticsRecorder::Append({{"event", eventid}, {"data", payload}});
}

void EventFileAnalytics::StartLevel(const std::string& levelid) {
  // A braced list of pairs that each start with a string becomes a JSON object, not an array.
  AnalyticsRecorder::Append({{"call", "StartLevel"}, {"levelid", levelid}});
}
void EventFileAnalytics::FinishLevel(const std::string& levelid) {
  AnalyticsRecorder::Append({{"call", "FinishLevel"}, {"levelid", levelid}});
}
void EventFileAnalytics::FailLevel(const std::string& levelid) {
  AnalyticsRecorder::Append({{"call", "FailLevel"}, {"levelid", levelid}});
}
// The level is written as a JSON number, unlike the text ids above.
void EventFileAnalytics::SetUserLevel(int level) { AnalyticsRecorder::Append({{"call", "SetUserLevel"}, {"level", level}}); }

}  // namespace Vsdk::Analytics
