#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "ads/android/ROZAVProxy.h"

class ROZAVListener2;

// Performs each static call on the Android proxy class. Every call is logged; a failure
// (no SDK on the device, a Java exception) is caught and logged, and queries then answer
// false or the empty text. Calls may come from the main thread or an SDK thread.
class QxAndroidBridge2 {
 public:
  static constexpr const char* AndroidBridge = ROZAVProxy::kJavaName;

  QxAndroidBridge2();

  bool isInterAdReady();
  bool isVideoAdReady();
  // The shows answer whether the call reached the SDK (its outcome comes on the listener).
  bool showInterstitial();
  bool showVideoAd();
  void showBanner();
  void goneBanner();
  void LoadBanner();
  void visibleBanner();
  void loadNativeAd(int w, int h, std::shared_ptr<QXProxyNativeListener> listener);
  void renderNativeAd();
  void showNativeAd(int x, int y);
  void destroyNativeAd();
  void trackEvent(const std::string& eventid, const std::string& paramsJSON);
  void SyncV4RPGameInfo(const std::string& json);
  std::string getUserId();
  void setQXRPEventListener(std::shared_ptr<QXRpEventListener> listener);

  std::shared_ptr<ROZAVListener2> listener2() const;

 private:
  // The proxy class, looked up on first use and kept once found; throws when missing.
  std::shared_ptr<ROZAVProxy> Proxy();
  template <class R, class F>
  R Call(const char* logLine, R fallback, F&& f);

  mutable std::mutex mutex_;
  std::shared_ptr<ROZAVProxy> proxyClass_;
  std::shared_ptr<ROZAVListener2> listener2_;
};
