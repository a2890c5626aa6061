#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "ads/AdsCallback.h"
#include "ads/android/QXActionClass.h"

class QxAndroidBridge2;
class QXNativeBridgeListener;
class QXV4RPEventListener;

// Static entry point of the Android SDK with the game-facing operations. The bridge is
// made on first use.
class QXWrapper {
 public:
  static QxAndroidBridge2& qxAndroidBridge2();

  // The callback holder; copied under a lock, since SDK threads read it.
  static QXActionClass Actions();
  static void SetActions(QXActionClass actions);

  static inline std::atomic<bool> IsNativeReady{false};
  static inline std::atomic<bool> IsReward{false};

  static bool isInterReady();
  static bool isRewardVideoReady();
  // False when the call did not reach the SDK, so no callback will follow.
  static bool showInter();
  static void showBanner();
  static void destroyBanner();
  static void reportGameEvent(const std::string& eventid, const std::string& data);
  static void SyncV4RPGameInfo(const std::string& json);
  static std::string GetUserId();
  // onDone(earned) runs once: when the SDK reports the outcome, or at once with false when
  // no video is ready or the show did not reach the SDK.
  static void showRewardVideo(std::function<void(bool)> onDone);
  static void loadNative();
  static void showNative();
  static void destroyNative();
  static void SetQXV4RPEventListener();
  static void requestInter() {}
  static void initSDK() {}
  static void requestRewardVideo() {}
  static void exitGame() {}

  // Work that must run on the main thread, handed over by the Android part; without a
  // part it runs where it is posted.
  static void SetMainThreadPoster(std::function<void(AdsAction)> poster);
  static void PostToMainThread(AdsAction action);
  // Loads the native ad again after `seconds` of real time.
  static void RetryLoadNative(float seconds);

  // Drops the bridge and the listeners, as a fresh start of the SDK session.
  static void Reset();
};
