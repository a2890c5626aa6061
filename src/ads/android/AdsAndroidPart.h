#pragma once
#include "ads/AdsAbstractBase.h"

// The Android ads part: drives the maker's SDK through QXWrapper. SDK callbacks arrive
// on the SDK's threads and are handed to the main thread through rewardQueue, in the
// order they arrived.
class AdsAndroidPart : public AdsAbstractBase {
 public:
  ~AdsAndroidPart() override;

  int adsInterTime() override { return curInterTime; }
  void AdsInit(const std::string& aid, const std::string& akey, const std::string& interId,
               const std::string& rewardId, const std::string& bannerId, int interTime) override;
  void AdsInit(const std::string& aid, const std::string& akey, const std::string& interId,
               const std::string& rewardId, const std::string& bannerId, const std::string& nativeId,
               int interTime) override;
  void AdsStartLoad() override;
  void AdsLoadInter() override {}
  void AdsLoadReward() override {}
  void AdsLoadBanner() override {}
  void AdsLoadNative(int width, int height, bool usePixel) override;
  void AdsLoadNativeBanner() override {}
  void AdsShowBanner(bool isShow) override;
  void AdsShowReward(AdsCallback<bool> resultCall, AdsPlayEvtPtr playEvt) override;
  void AdsShowReward(AdsAction playStart, AdsCallback<bool> resultCall, AdsPlayEvtPtr playEvt) override;
  void AdsShowReward(AdsPlayEvtPtr playEvt) override;
  void AdsShowInter() override;
  void AdsShowInter(AdsPlayEvtPtr playEvt) override;
  void AdsShowInter(AdsAction playStart, AdsAction endCall, AdsPlayEvtPtr playEvt) override;
  void AdsShowNative(int startX, int startY) override;
  void AdsCloseNative() override;
  bool AdsIsInterReady() override;
  bool AdsIsRewardReady() override;

  // A layout value for a 1334-pixel-high reference screen, in this screen's pixels.
  static int ReviseY(float v);

  int curInterTime = 0;

 private:
  // False when the pacing interval has not passed or an interstitial is still showing
  // (the request then ends).
  bool ShowInterPaced();
  void ShowInter(const AdsRequestPtr& request);
  void ShowReward(const AdsRequestPtr& request, AdsPlayEvtPtr playEvt);
  void OnRewardDone(bool earned, const AdsPlayEvtPtr& playEvt, const AdsRequestPtr& request);
  void OnShowInterSuccess();
  void OnShowInterFailed();
  void OnInterClosed();
  void OnShowVideoSuccess();
  void OnRequestVideoSuccess();

  // The rewarded show handed to the SDK whose outcome has not come back yet.
  AdsRequestPtr rewardShowing_;
};
