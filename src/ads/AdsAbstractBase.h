#pragma once
#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "ads/AdsAnalyticsPart.h"
#include "ads/AdsCallback.h"
#include "ads/AdsRequest.h"
#include "ads/CallbackQueue.h"

// A platform ads part: what the façade forwards to. Holds the callback queues that
// carry SDK callbacks back into game code, the interstitial pacing clock and the ads
// events of the bus.
class AdsAbstractBase : public AdsAnalyticsPart, public std::enable_shared_from_this<AdsAbstractBase> {
 public:
  static constexpr const char* key_Interstitialtime = "key_Interstitialtime";

  // Minimum seconds between interstitials.
  virtual int adsInterTime() = 0;
  virtual void AdsInit(const std::string& aid, const std::string& akey, const std::string& interId,
                       const std::string& rewardId, const std::string& bannerId, int interTime) = 0;
  virtual void AdsInit(const std::string& aid, const std::string& akey, const std::string& interId,
                       const std::string& rewardId, const std::string& bannerId, const std::string& nativeId,
                       int interTime) = 0;
  virtual void AdsStartLoad() = 0;
  virtual void AdsLoadInter() = 0;
  virtual void AdsLoadReward() = 0;
  virtual void AdsLoadBanner() = 0;
  virtual void AdsLoadNative(int width, int height, bool usePixel) = 0;
  virtual void AdsLoadNativeBanner() = 0;
  virtual void AdsShowBanner(bool isShow) = 0;
  virtual void AdsShowReward(AdsCallback<bool> resultCall, AdsPlayEvtPtr playEvt) = 0;
  virtual void AdsShowReward(AdsAction playStart, AdsCallback<bool> resultCall, AdsPlayEvtPtr playEvt) = 0;
  virtual void AdsShowReward(AdsPlayEvtPtr playEvt) = 0;
  virtual void AdsShowInter() = 0;
  virtual void AdsShowInter(AdsPlayEvtPtr playEvt) = 0;
  virtual void AdsShowInter(AdsAction playStart, AdsAction endCall, AdsPlayEvtPtr playEvt) = 0;
  virtual void AdsShowNative(int startX, int startY) = 0;
  virtual void AdsCloseNative() = 0;
  virtual bool AdsIsInterReady() = 0;
  virtual bool AdsIsRewardReady() = 0;

  void ExcuteRewardCall() { rewardQueue.RunAll(); }
  void ExcuteRewardStartCall() { rewardPlayStartQueue.RunAll(); }
  void ExcuteInterStartCall() { interStartQueue.RunAll(); }
  void ExcuteInterEndCall() { interEndQueue.RunAll(); }

  static void TriggerEvent(const std::string& name, std::any data = {});
  // True while the game waits for an ad to appear.
  void TriggerShowLoad(bool show);
  // True when an ad starts covering the game, false when it is gone.
  void TriggerShowResult(bool result);
  void OnAdVideoPlayEnd(const AdsPlayEvtPtr& playEvt);

  // Seconds since the pacing clock was last restarted (started by the first check).
  int64_t GetInterSpaceTime();
  void RefreshShowInterTime();
  bool CanShowInterstitial();

 protected:
  // Hands `request` to the interstitial queues: the SDK's show callback starts it, its
  // close or failure ends it.
  void QueueInter(const AdsRequestPtr& request);
  // The SDK has closed or failed the interstitial in progress.
  void EndInter();

 public:

  bool HasInit = false;
  std::string adsInterId, adsRewardId, adsBannerId, adsNativeId;
  AdsPlayEvtPtr lastAdsPlayEvt;
  // The interstitial handed to the SDK and not yet closed or failed. One at a time: the
  // SDK's callbacks do not say which show they belong to.
  AdsRequestPtr interShowing;
  // The hand-off from SDK threads to the main thread, run by the façade every frame.
  CallbackQueue rewardQueue;
  CallbackQueue rewardPlayStartQueue, interStartQueue, interEndQueue;
};
