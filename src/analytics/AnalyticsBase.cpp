/*
 * Builds the common header values and merges an event's own parameters into them.
 */
#include "analytics/AnalyticsBase.h"

#include "analytics/GameClock.h"
#include "platform/device/Device.h"

using namespace rw;

namespace Vsdk::Analytics {

AnalyticsDict AnalyticsBase::GetEventHead() {
  return {{"time", GameClock::UtcShortDate()},
          {"deviceid", Device::deviceUniqueIdentifier()},
          {"version", Device::appVersion()}};
}

std::optional<AnalyticsDict> AnalyticsBase::HeadWith(const AnalyticsDict& extra) {
  AnalyticsDict map = GetEventHead();
  // emplace leaves an existing key untouched and reports false, so an extra "version" voids the
  // whole result.
  for (auto& [k, v] : extra)
    if (!map.emplace(k, v).second) return std::nullopt;
  return map;
}

}  // namespace Vsdk::Analytics
