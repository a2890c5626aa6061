#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ads/AdsAbstractBase.h"
#include "platform/core/Ref.h"
#include "shell/BaseEvent.h"

// The ads façade: game code asks it for adverts, it forwards to the platform part, and
// answers with the failure outcome when there is none. Lives on a persistent object.
class GameAdsManager : public BaseEvent {
 public:
  // The most recently created façade.
  static GameAdsManager* Instance() { return instance_.get(); }

  // Which part a new façade gets: this platform's own (none on desktop) unless set.
  using PartFactory = std::function<std::shared_ptr<AdsAbstractBase>()>;
  static void SetPartFactory(PartFactory factory);
  static void ResetPartFactory();
  static std::shared_ptr<AdsAbstractBase> MakePlatformPart();

  void Awake() override;
  void Update() override;

  void OnGameAdsInit(const std::string& aid, const std::string& akey, const std::string& interId,
                     const std::string& rewardId, const std::string& bannerId, int interTime);
  void ShowBanner(bool isShow);
  void ShowReward(AdsCallback<bool> resultCall, AdsPlayEvtPtr playEvt);
  void ShowReward(AdsAction playStart, AdsCallback<bool> resultCall, AdsPlayEvtPtr playEvt);
  void ShowReward(AdsPlayEvtPtr playEvt);
  bool IsRewardReady();
  void ShowInter();
  void ShowInter(AdsPlayEvtPtr playEvt);
  void ShowInter(AdsAction playStart, AdsAction endCall, AdsPlayEvtPtr playEvt);
  bool IsInterReady();
  void ShowNative(int startX, int startY);
  void CloseNative();
  void LoadInter();
  void LoadBanner();
  void LoadReward();
  void LoadNative(int width, int height, bool usePixel);
  void LoadNativeBanner();

  std::shared_ptr<AdsAbstractBase> adsPart;

 private:
  void OnAskAdsReady(const std::any& data);
  void OnShowAds(const std::any& data);
  void OnShowBanner(const std::any& data);

  static inline rw::Ref<GameAdsManager> instance_;
};
