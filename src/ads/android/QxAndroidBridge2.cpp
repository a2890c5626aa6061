/*
 * Passes each request to the Java proxy through Call, which logs it, finds the proxy, runs the
 * given lambda and turns an exception into a fallback value. The constructor makes the ad listener
 * and registers it before other requests are made. The mutex guards the two cached pointers and is
 * not held during a proxy call, so an SDK callback can use the bridge again.
 */
#include "ads/android/QxAndroidBridge2.h"

#include "ads/android/AndroidJava.h"
#include "ads/android/ROZAVListener2.h"
#include "platform/log/Log.h"

using namespace rw;

namespace {
void LogFailure(const std::exception& e) {
  // A pointer cast gives null for other exception types, which then log what() instead of a Java
  // stack trace.
  auto* je = dynamic_cast<const AndroidJavaException*>(&e);
  Log::Info(std::string("qx AndroidBridge not exit ") + (je ? je->stackTrace() : std::string(e.what())));
}
}  // namespace

QxAndroidBridge2::QxAndroidBridge2() {
  Log::Info("qx create");
  try {
    // Looked up first: when the class is missing this throws, listener2_ stays null, and
    // QXWrapper::showRewardVideo then answers false.
    auto proxy = Proxy();
    std::shared_ptr<ROZAVListener2> listener;
    {
      std::lock_guard lock(mutex_);
      if (listener2_) return;
      listener2_ = listener = std::make_shared<ROZAVListener2>();
    }
    Log::Info("qx setlistener");
    // Registered through the local copy after the lock ends, since the SDK may call back at once.
    proxy->setProxyADListener(listener);
  } catch (const std::exception& e) {
    LogFailure(e);
  }
}

std::shared_ptr<ROZAVProxy> QxAndroidBridge2::Proxy() {
  {
    std::lock_guard lock(mutex_);
    if (proxyClass_) return proxyClass_;
  }
  // Searched without the lock. A throw leaves the cache empty, so the next call searches again; if
  // two threads both find it, the first one stored is kept.
  auto found = AndroidJava::FindClass<ROZAVProxy>(AndroidBridge);
  std::lock_guard lock(mutex_);
  if (!proxyClass_) proxyClass_ = found;
  return proxyClass_;
}

std::shared_ptr<ROZAVListener2> QxAndroidBridge2::listener2() const {
  std::lock_guard lock(mutex_);
  return listener2_;
}

template <class R, class F>
R QxAndroidBridge2::Call(const char* logLine, R fallback, F&& f) {
  if (logLine) Log::Info(logLine);
  try {
    return f(*Proxy());
  } catch (const std::exception& e) {
    LogFailure(e);
    return fallback;
  }
}

bool QxAndroidBridge2::isInterAdReady() {
  return Call("qx isInterAdReady", false, [](ROZAVProxy& p) { return p.isInterReady(); });
}
bool QxAndroidBridge2::isVideoAdReady() {
  return Call("qx isVideoAdReady", false, [](ROZAVProxy& p) { return p.isRewardVideoReady(); });
}
bool QxAndroidBridge2::showInterstitial() {
  // The comma runs the void call first and then yields true; an exception skips the true, and Call
  // returns false.
  return Call("qx showInterstitial", false, [](ROZAVProxy& p) { return p.showInter(), true; });
}
bool QxAndroidBridge2::showVideoAd() {
  return Call("qx showVideoAd", false, [](ROZAVProxy& p) { return p.showRewardVideo(), true; });
}
void QxAndroidBridge2::showBanner() {
  Call("qx showBanner", 0, [](ROZAVProxy& p) { return p.showBanner(), 0; });
}
void QxAndroidBridge2::goneBanner() {
  Call("qx goneBanner", 0, [](ROZAVProxy& p) { return p.goneBanner(), 0; });
}
void QxAndroidBridge2::LoadBanner() {
  Call("qx LoadBanner", 0, [](ROZAVProxy& p) { return p.loadBanner(), 0; });
}
void QxAndroidBridge2::visibleBanner() {
  Call("qx visibleBanner", 0, [](ROZAVProxy& p) { return p.visibleBanner(), 0; });
}
void QxAndroidBridge2::loadNativeAd(int w, int h, std::shared_ptr<QXProxyNativeListener> listener) {
  // Capturing by reference works because Call runs the lambda before it returns.
  Call("qx loadNativeAd", 0, [&](ROZAVProxy& p) { return p.loadNativeAd(w, h, listener), 0; });
}
void QxAndroidBridge2::renderNativeAd() {
  Call("qx renderNativeAd", 0, [](ROZAVProxy& p) { return p.renderNativeAd(), 0; });
}
void QxAndroidBridge2::showNativeAd(int x, int y) {
  Call("qx showNativeAd", 0, [&](ROZAVProxy& p) { return p.showNativeAd(x, y), 0; });
}
void QxAndroidBridge2::destroyNativeAd() {
  Call("qx destroyNativeAd", 0, [](ROZAVProxy& p) { return p.destroyNativeAd(), 0; });
}
void QxAndroidBridge2::trackEvent(const std::string& eventid, const std::string& paramsJSON) {
  Call("qx trackEvent", 0, [&](ROZAVProxy& p) { return p.trackEvent(eventid, paramsJSON), 0; });
}
void QxAndroidBridge2::SyncV4RPGameInfo(const std::string& json) {
  Call("qx SyncV4RPGameInfo", 0, [&](ROZAVProxy& p) { return p.syncRPGameInfo(json), 0; });
}
std::string QxAndroidBridge2::getUserId() {
  return Call("qx getUserId", std::string(), [](ROZAVProxy& p) { return p.getUserId(); });
}
void QxAndroidBridge2::setQXRPEventListener(std::shared_ptr<QXRpEventListener> listener) {
  // A null log line skips the entry log; a failure is still logged.
  Call(nullptr, 0, [&](ROZAVProxy& p) { return p.setQXRPEventListener(listener), 0; });
}
