#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/IAnalytics.h"

namespace Vsdk::Analytics {

// The analytics fan-out: every event goes to each registered service in list order,
// synchronously. Main thread only.
class AnalyticsManager {
 public:
  using ServiceList = std::vector<std::shared_ptr<IAnalytics>>;

  // Starts a fresh list with the services of this platform and calls their OnInit. The
  // four ids are not used.
  static void OnInit(const std::string& umengAppid = "", const std::string& umengChanelId = "",
                     const std::string& talkAppid = "", const std::string& talkChanelId = "");

  static void Event(const std::string& eventid);
  static void Event(const std::string& eventid, const std::string& label);
  static void Event(const std::string& eventid, const AnalyticsDict& dict);
  static void Event(const std::string& eventid, const AnalyticsDict& dict, int val);
  static void StartLevel(const std::string& levelid);
  static void FinishLevel(const std::string& levelid);
  static void FailLevel(const std::string& levelid);
  static void SetUserLevel(int level);

  static const ServiceList& analyticses();

  // Which services OnInit puts in the list. The default is this platform's own: the
  // maker's SDK on a phone, the event file on desktop.
  static void SetServiceFactory(std::function<ServiceList()> factory);
  static void ResetServiceFactory();
  static ServiceList PlatformServices();
};

}  // namespace Vsdk::Analytics
