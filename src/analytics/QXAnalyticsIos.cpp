/*
 * Hands each finished payload to IOSBridge as the map itself, without a JSON step here.
 */
#include "analytics/QXAnalyticsIos.h"

#include "ads/ios/IOSBridge.h"

namespace Vsdk::Analytics {

void QXAnalyticsIos::Send(const std::string& eventid, const AnalyticsDict& payload) {
  QXiOSSDK::IOSBridge::SendEvent(eventid, payload);
}

}  // namespace Vsdk::Analytics
