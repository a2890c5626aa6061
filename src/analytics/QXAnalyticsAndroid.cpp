/*
 * Turns each finished payload into JSON text and hands it to QXWrapper with the event's name.
 */
#include "analytics/QXAnalyticsAndroid.h"

#include "ads/android/QXWrapper.h"

namespace Vsdk::Analytics {

void QXAnalyticsAndroid::Send(const std::string& eventid, const AnalyticsDict& payload) {
  QXWrapper::reportGameEvent(eventid, AnalyticsDictToJson(payload));
}

}  // namespace Vsdk::Analytics
