/*
 * Gives the game static ad operations over one shared bridge, with the bridge, callback holder,
 * listeners and poster kept behind a single mutex. That mutex is released before the SDK or the
 * poster is called, since either may come back into this class. For native ads, loadNative gives
 * its listener one action that renders and one that sets IsNativeReady, and showNative decides by
 * that flag whether to show or load.
 */
#include "ads/android/QXWrapper.h"

#include <mutex>

#include "ads/android/AndroidJava.h"
#include "ads/android/AndroidNativeConfig.h"
#include "ads/android/QXNativeBridgeListener.h"
#include "ads/android/QXV4RPEventListener.h"
#include "ads/android/QxAndroidBridge2.h"
#include "ads/android/ROZAVListener2.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

using namespace rw;

namespace {
struct WrapperState {
  std::mutex mutex;
  std::unique_ptr<QxAndroidBridge2> bridge;
  QXActionClass actions;
  std::shared_ptr<QXNativeBridgeListener> nativeListener;
  std::shared_ptr<QXV4RPEventListener> rpListener;
  std::function<void(AdsAction)> poster;
};
// A function-local static is built on first use and its initialisation is thread-safe, so callers
// do not depend on static initialisation order.
WrapperState& State() {
  static WrapperState s;
  return s;
}

Routine LoadNativeAfter(float seconds) {
  co_await WaitForSecondsRealtime(seconds);
  QXWrapper::loadNative();
}
}  // namespace

QxAndroidBridge2& QXWrapper::qxAndroidBridge2() {
  auto& s = State();
  std::unique_lock lock(s.mutex);
  if (!s.bridge) {
    // The bridge's constructor registers a listener with the SDK, and a callback from there may
    // call Actions, which takes this same non-recursive mutex. Building it under the lock could
    // therefore deadlock, and the check is repeated after relocking.
    lock.unlock();
    auto made = std::make_unique<QxAndroidBridge2>();
    lock.lock();
    if (!s.bridge) s.bridge = std::move(made);
  }
  // The reference outlives the lock but not the bridge: do not keep it across Reset.
  return *s.bridge;
}

QXActionClass QXWrapper::Actions() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return s.actions;
}

void QXWrapper::SetActions(QXActionClass actions) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.actions = std::move(actions);
}

bool QXWrapper::isInterReady() { return qxAndroidBridge2().isInterAdReady(); }
bool QXWrapper::isRewardVideoReady() { return qxAndroidBridge2().isVideoAdReady(); }
bool QXWrapper::showInter() { return qxAndroidBridge2().showInterstitial(); }
void QXWrapper::showBanner() { qxAndroidBridge2().showBanner(); }
void QXWrapper::destroyBanner() { qxAndroidBridge2().goneBanner(); }
void QXWrapper::reportGameEvent(const std::string& eventid, const std::string& data) {
  qxAndroidBridge2().trackEvent(eventid, data);
}
void QXWrapper::SyncV4RPGameInfo(const std::string& json) { qxAndroidBridge2().SyncV4RPGameInfo(json); }
std::string QXWrapper::GetUserId() { return qxAndroidBridge2().getUserId(); }

void QXWrapper::showRewardVideo(std::function<void(bool)> onDone) {
  auto& bridge = qxAndroidBridge2();
  auto listener = bridge.listener2();
  if (bridge.isVideoAdReady() && listener) {
    // Set before the show, as the SDK may report during the call. If the show then returns false,
    // FailPendingReward answers only when the callback is still waiting.
    listener->SetPendingReward(std::move(onDone));
    if (!bridge.showVideoAd()) listener->FailPendingReward();
  } else if (onDone) {
    onDone(false);
  }
}

void QXWrapper::loadNative() {
  try {
    AndroidJava::CheckInterface(QXProxyNativeListener::kJavaName);
  } catch (const AndroidJavaException&) {
    // Logged and dropped: without the SDK there is nothing to load, and the game goes on.
    Log::Error(std::string("Cannot Find ") + QXProxyNativeListener::kJavaName);
    return;
  }
  // The actions capture nothing and look the bridge up when they run, so after a Reset they reach
  // the new bridge.
  auto listener = std::make_shared<QXNativeBridgeListener>(
      [] { qxAndroidBridge2().renderNativeAd(); }, [] { IsNativeReady = true; });
  {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.nativeListener = listener;
  }
  qxAndroidBridge2().loadNativeAd(AndroidNativeConfig::Width, AndroidNativeConfig::Height, listener);
}

void QXWrapper::showNative() {
  // When the ad is not ready, this call only starts a load; showing needs another call later.
  if (!IsNativeReady) return loadNative();
  qxAndroidBridge2().showNativeAd(AndroidNativeConfig::StartX, AndroidNativeConfig::StartY);
}

void QXWrapper::destroyNative() {
  IsNativeReady = false;
  qxAndroidBridge2().destroyNativeAd();
}

void QXWrapper::SetQXV4RPEventListener() {
  auto& s = State();
  {
    std::lock_guard lock(s.mutex);
    // A stored listener makes repeated calls do nothing. A failed interface check stores none, so
    // a later call tries again.
    if (s.rpListener) return;
  }
  try {
    AndroidJava::CheckInterface(QXRpEventListener::kJavaName);
  } catch (const AndroidJavaException&) {
    Log::Error(std::string("Cannot Find ") + QXRpEventListener::kJavaName + " ");
    return;
  }
  auto listener = std::make_shared<QXV4RPEventListener>();
  {
    std::lock_guard lock(s.mutex);
    s.rpListener = listener;
  }
  qxAndroidBridge2().setQXRPEventListener(listener);
}

void QXWrapper::SetMainThreadPoster(std::function<void(AdsAction)> poster) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.poster = std::move(poster);
}

void QXWrapper::PostToMainThread(AdsAction action) {
  std::function<void(AdsAction)> poster;
  {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Copied so that it runs outside the lock: a poster that executes the action at once can
    // re-enter QXWrapper without deadlock.
    poster = s.poster;
  }
  if (poster) poster(std::move(action));
  else action();
}

void QXWrapper::RetryLoadNative(float seconds) {
  PostToMainThread([seconds] {
    // The world is looked up when the task runs, not when it is posted; with no current world the
    // retry is dropped.
    if (World::HasCurrent()) World::Current().routines().Start(LoadNativeAfter(seconds), nullptr);
  });
}

void QXWrapper::Reset() {
  auto& s = State();
  std::unique_ptr<QxAndroidBridge2> bridge;
  {
    std::lock_guard lock(s.mutex);
    // Moved out so that the bridge is destroyed at the end of the function, after the mutex is
    // released.
    bridge = std::move(s.bridge);
    s.actions = {};
    s.nativeListener.reset();
    s.rpListener.reset();
    s.poster = nullptr;
  }
  IsNativeReady = false;
  IsReward = false;
}
