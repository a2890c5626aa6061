/*
 * Holds the current list of analytics services and repeats each call on all of them. OnInit fills
 * the list from the factory, or from the platform default when none is set, and then initialises
 * each service. It has to run first: until then the list is empty and events are dropped without
 * notice.
 */
#include "analytics/AnalyticsManager.h"

#include "analytics/EventFileAnalytics.h"
#include "analytics/QXAnalyticsAndroid.h"
#include "analytics/QXAnalyticsIos.h"

namespace Vsdk::Analytics {

namespace {
AnalyticsManager::ServiceList gServices;
std::function<AnalyticsManager::ServiceList()> gFactory;

template <class F>
void ForEach(F&& f) {
  // The copied shared pointers also keep each service alive until the loop ends.
  auto list = gServices;  // a service may re-initialise the list while it is called
  for (auto& s : list) f(*s);
}
}  // namespace

void AnalyticsManager::OnInit(const std::string&, const std::string&, const std::string&, const std::string&) {
  // The list is replaced before any service's OnInit runs, so an event sent from inside an OnInit
  // already reaches the new services.
  gServices = gFactory ? gFactory() : PlatformServices();
  ForEach([](IAnalytics& s) { s.OnInit(); });
}

void AnalyticsManager::Event(const std::string& id) {
  ForEach([&](IAnalytics& s) { s.Event(id); });
}
void AnalyticsManager::Event(const std::string& id, const std::string& label) {
  ForEach([&](IAnalytics& s) { s.Event(id, label); });
}
void AnalyticsManager::Event(const std::string& id, const AnalyticsDict& dict) {
  ForEach([&](IAnalytics& s) { s.Event(id, dict); });
}
void AnalyticsManager::Event(const std::string& id, const AnalyticsDict& dict, int val) {
  ForEach([&](IAnalytics& s) { s.Event(id, dict, val); });
}
void AnalyticsManager::StartLevel(const std::string& levelid) {
  ForEach([&](IAnalytics& s) { s.StartLevel(levelid); });
}
void AnalyticsManager::FinishLevel(const std::string& levelid) {
  ForEach([&](IAnalytics& s) { s.FinishLevel(levelid); });
}
void AnalyticsManager::FailLevel(const std::string& levelid) {
  ForEach([&](IAnalytics& s) { s.FailLevel(levelid); });
}
void AnalyticsManager::SetUserLevel(int level) {
  ForEach([&](IAnalytics& s) { s.SetUserLevel(level); });
}

const AnalyticsManager::ServiceList& AnalyticsManager::analyticses() { return gServices; }

// Takes effect at the next OnInit; the services already in the list stay.
void AnalyticsManager::SetServiceFactory(std::function<ServiceList()> factory) { gFactory = std::move(factory); }
void AnalyticsManager::ResetServiceFactory() { gFactory = nullptr; }

AnalyticsManager::ServiceList AnalyticsManager::PlatformServices() {
#if defined(__ANDROID__)
  return {std::make_shared<QXAnalyticsAndroid>()};
#elif defined(__APPLE__) && defined(RW_IOS)
  return {std::make_shared<QXAnalyticsIos>()};
#else
  return {std::make_shared<EventFileAnalytics>()};
#endif
}

}  // namespace Vsdk::Analytics
