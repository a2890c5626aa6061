#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <type_traits>
#include <vector>

#include "analytics/AnalyticsDict.h"
#include "platform/serialize/JsonText.h"

namespace QXiOSSDK {

// Static gateway to the native iOS SDK. Every native call is guarded: a failure is
// logged and a query then answers false, 0 or the empty text.
class IOSBridge {
 public:
  static inline bool BannerLastState = false;

  static bool IsIntersitialReady();
  static bool IsRewardVideoReady();
  static void ShowIntersitial();
  static void ShowRewardVideo();
  static void ShowBanner();
  static void RemoveBanner();
  static int InterShowPacing();
  static void SendEvent(const std::string& eventName, const AnalyticsDict& eventData);
  static void SendEvent(const std::string& eventName);
  // A JSON object of text values, in map order, keys and values escaped.
  static std::string DictionaryToJson(const AnalyticsDict& map);
  static void ShowEvaView();
  static bool IsDiableAdPoint(int id);
  // Parses a JSON text into T; lists are read as the field "data" of a wrapping object.
  // An empty or unreadable text gives the empty value (the latter logged).
  template <class T>
  static T FromJson(const std::string& json);

  static const std::vector<int>& disablePoints();
  // Forgets the parsed ad points (a new native session).
  static void ResetPoints();

 private:
  static void EnsureSetUp();
  static void OnBannerLoaded(bool value);
  static void LogParseError(const std::string& what);
};

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
}  // namespace detail

template <class T>
T IOSBridge::FromJson(const std::string& json) {
  if (json.empty()) return T{};
  constexpr bool kList = detail::IsVector<T>::value;
  auto doc = rw::JsonText::Parse(kList ? "{\"data\":" + json + "}" : json, "IOSBridge.FromJson");
  if (!doc) return T{};
  try {
    if constexpr (kList) return doc->at("data").template get<T>();
    else return doc->template get<T>();
  } catch (const std::exception& e) {
    LogParseError(e.what());
    return T{};
  }
}

}  // namespace QXiOSSDK
