#pragma once
#include <deque>
#include <functional>
#include <vector>

#include "ads/AdsAbstractBase.h"
#include "ads/ios/IOSEvent.h"

// The iOS ads part: drives the native SDK through IOSBridge and hears back through
// IOSListener's events, on the main thread. It also drives the loading cover, the
// ad-covering signal and the per-type show and click counters.
class AdsIosPart : public AdsAbstractBase {
 public:
  ~AdsIosPart() override;

  int adsInterTime() override;
  void AdsInit(const std::string& aid, const std::string& akey, const std::string& interId,
               const std::string& rewardId, const std::string& bannerId, int interTime) override;
  void AdsInit(const std::string& aid, const std::string& akey, const std::string& interId,
               const std::string& rewardId, const std::string& bannerId, const std::string& nativeId,
               int interTime) override;
  void AdsStartLoad() override {}
  void AdsLoadInter() override {}
  void AdsLoadReward() override {}
  void AdsLoadBanner() override {}
  void AdsLoadNative(int, int, bool) override {}
  void AdsLoadNativeBanner() override {}
  void AdsShowBanner(bool isShow) override;
  void AdsShowReward(AdsCallback<bool> resultCall, AdsPlayEvtPtr playEvt) override;
  void AdsShowReward(AdsAction playStart, AdsCallback<bool> resultCall, AdsPlayEvtPtr playEvt) override;
  void AdsShowReward(AdsPlayEvtPtr playEvt) override;
  void AdsShowInter() override;
  void AdsShowInter(AdsPlayEvtPtr playEvt) override;
  void AdsShowInter(AdsAction playStart, AdsAction endCall, AdsPlayEvtPtr playEvt) override;
  void AdsShowNative(int startX, int startY) override;
  void AdsCloseNative() override {}
  bool AdsIsInterReady() override;
  bool AdsIsRewardReady() override;

  void OnInitCall(bool result);

  bool bannerHasShow = false;
  bool bannerHasLoaded = false;
  // The rewarded shows waiting for their native close: at most one.
  std::deque<AdsRequestPtr> iosRewardQueue;

 private:
  enum class InterForm { Plain, Placement, WithCallbacks };
  void ShowInter(InterForm form, const AdsRequestPtr& request, const AdsPlayEvtPtr& playEvt);
  void ShowReward(const AdsRequestPtr& request, AdsPlayEvtPtr playEvt);
  template <class... A, class F>
  void Subscribe(QXiOSSDK::IOSEvent<A...>& evt, F&& handler);

  void OnIntersitialShow(bool showSucess);
  void OnIntersitialPlayVideoStart();
  void OnIntersitialPlayVideoFail();
  void OnIntersitialClose();
  void OnRewardVedioPlayVideoStart();
  void OnRewardVedioPlayVideoFail();
  void OnRewardVedioClose(bool isPlayEnd);
  // Calls the oldest waiting result callback, if any.
  void AnswerOldestReward(bool earned);
  void OnBannerShow();

  std::vector<std::function<void()>> unsubscribe_;
};
