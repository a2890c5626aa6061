/*
 * Forwards ad, banner and analytics requests to the installed native binding and reacts to its
 * banner-loaded callback. The request methods first call EnsureSetUp, which hooks that callback,
 * then go through Native, which supplies a fallback when no binding is installed or the call
 * throws. BannerLastState links the two directions: ShowBanner and RemoveBanner record what was
 * last asked for, and OnBannerLoaded consults it. The ad-point list is fetched on demand and kept
 * until ResetPoints.
 */
#include "ads/ios/IOSBridge.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "ads/ios/IOSListener.h"
#include "ads/ios/QXiOSNative.h"
#include "platform/log/Log.h"

using namespace rw;

namespace QXiOSSDK {

namespace {
std::optional<std::vector<int>> gPoints;

// R comes from the fallback, so calls that return nothing use a lambda ending in ", 0" to yield an
// int. Only exceptions derived from std::exception are turned into the fallback.
template <class R, class F>
R Native(const char* what, R fallback, F&& f) {
  // The local shared pointer keeps the binding alive for the whole call, even if another one is
  // installed meanwhile.
  auto native = QXiOSNative::Get();
  if (!native) return fallback;
  try {
    return f(*native);
  } catch (const std::exception& e) {
    Log::Error(std::string("IOSBridge ") + what + " failed: " + e.what());
    return fallback;
  }
}
}  // namespace

void IOSBridge::EnsureSetUp() {
  static std::once_flag once;
  // Registered once for the process; a second registration would run the handler twice for each
  // load.
  std::call_once(once, [] { IOSListener::OnBannerLoaded.Add(&IOSBridge::OnBannerLoaded); });
}

void IOSBridge::OnBannerLoaded(bool value) {
  // A load that finishes after RemoveBanner must not bring the banner back, hence the check of the
  // last request.
  if (value && BannerLastState) Native("showBannerView", 0, [](QXiOSNative& n) { return n.showBannerView(), 0; });
}

bool IOSBridge::IsIntersitialReady() {
  EnsureSetUp();
  return Native("isReadyIntersitial", false, [](QXiOSNative& n) { return n.isReadyIntersitial(); });
}

bool IOSBridge::IsRewardVideoReady() {
  EnsureSetUp();
  return Native("isReadyRewardVideo", false, [](QXiOSNative& n) { return n.isReadyRewardVideo(); });
}

void IOSBridge::ShowIntersitial() {
  EnsureSetUp();
  Native("showIntersitial", 0, [](QXiOSNative& n) { return n.showIntersitial(), 0; });
}

void IOSBridge::ShowRewardVideo() {
  EnsureSetUp();
  Native("showRewardVideo", 0, [](QXiOSNative& n) { return n.showRewardVideo(), 0; });
}

void IOSBridge::ShowBanner() {
  EnsureSetUp();
  BannerLastState = true;
  Native("showBannerView", 0, [](QXiOSNative& n) { return n.showBannerView(), 0; });
}

void IOSBridge::RemoveBanner() {
  EnsureSetUp();
  BannerLastState = false;
  Native("removeBannerView", 0, [](QXiOSNative& n) { return n.removeBannerView(), 0; });
}

int IOSBridge::InterShowPacing() {
  EnsureSetUp();
  return Native("Inter_showpacingCallBack", 0, [](QXiOSNative& n) { return n.Inter_showpacingCallBack(); });
}

void IOSBridge::SendEvent(const std::string& eventName, const AnalyticsDict& eventData) {
  // An empty map is sent as no data at all, not as the text "{}".
  if (eventData.empty()) return SendEvent(eventName);
  EnsureSetUp();
  std::string json = DictionaryToJson(eventData);
  Native("sendEvent", 0, [&](QXiOSNative& n) { return n.sendEvent(eventName, json), 0; });
}

void IOSBridge::SendEvent(const std::string& eventName) {
  EnsureSetUp();
  Native("sendEvent", 0, [&](QXiOSNative& n) { return n.sendEvent(eventName, std::nullopt), 0; });
}

std::string IOSBridge::DictionaryToJson(const AnalyticsDict& map) { return AnalyticsDictToJson(map); }

void IOSBridge::ShowEvaView() {
  EnsureSetUp();
  Native("show_evaViewMethod", 0, [](QXiOSNative& n) { return n.show_evaViewMethod(), 0; });
}

const std::vector<int>& IOSBridge::disablePoints() {
  if (!gPoints) gPoints.emplace();
  return *gPoints;
}

void IOSBridge::ResetPoints() { gPoints.reset(); }

bool IOSBridge::IsDiableAdPoint(int id) {
  EnsureSetUp();
  if (!gPoints) {
    std::string info = Native("show_pointInfo", std::string(), [](QXiOSNative& n) { return n.show_pointInfo(); });
    // An empty answer is not cached, so the next query asks the native side again. A text such as
    // "[3,7]" is parsed once and kept: id 7 then gives true and id 5 false.
    if (info.empty()) return false;
    gPoints = FromJson<std::vector<int>>(info);
  }
  return std::find(gPoints->begin(), gPoints->end(), id) != gPoints->end();
}

void IOSBridge::LogParseError(const std::string& what) { Log::Error("IOSBridge.FromJson: not readable JSON: " + what); }

}  // namespace QXiOSSDK
