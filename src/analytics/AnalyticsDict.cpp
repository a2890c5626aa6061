/*
 * Copies the map into an ordered JSON object and dumps it compactly, without line breaks.
 */
#include "analytics/AnalyticsDict.h"

#include <nlohmann/json.hpp>

std::string AnalyticsDictToJson(const AnalyticsDict& dict) {
  nlohmann::ordered_json o = nlohmann::ordered_json::object();
  for (auto& [k, v] : dict) o[k] = v;
  return o.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
