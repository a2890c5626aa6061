/*
 * Forwards ad calls and bus events to one platform part, made in Awake by the installed factory or
 * else by the build's platform. The part can be null, so each use checks it; without a part, shows
 * with callbacks still get an answer and readiness reads as false. OnGameAdsInit registers the
 * analytics names, initialises the part and starts loading. Update then drains the part's reward
 * callbacks.
 */
#include "ads/GameAdsManager.h"

#include "ads/AdsReadyEvt.h"
#include "ads/AnalyticsConfig.h"
#include "ads/android/AdsAndroidPart.h"
#include "ads/ios/AdsIosPart.h"
#include "platform/serialize/TypeRegistry.h"
#include "shell/Events.h"

using namespace rw;

RW_COMPONENT(GameAdsManager, Behaviour, f) {}

namespace {
GameAdsManager::PartFactory gFactory;

// The bus carries plays either shared or by value.
AdsPlayEvtPtr PlayOf(const std::any& data) {
  // A shared play keeps its identity, which the pending-play list compares; a play sent by value
  // becomes a new object each time.
  if (auto* p = std::any_cast<AdsPlayEvtPtr>(&data)) return *p;
  if (auto* v = std::any_cast<AdsPlayEvt>(&data)) return std::make_shared<AdsPlayEvt>(*v);
  return nullptr;
}
}  // namespace

// The factory is read in Awake, so setting one later has no effect on a manager that already has
// its part.
void GameAdsManager::SetPartFactory(PartFactory factory) { gFactory = std::move(factory); }
void GameAdsManager::ResetPartFactory() { gFactory = nullptr; }

std::shared_ptr<AdsAbstractBase> GameAdsManager::MakePlatformPart() {
#if defined(__ANDROID__)
  return std::make_shared<AdsAndroidPart>();
#elif defined(__APPLE__) && defined(RW_IOS)
  return std::make_shared<AdsIosPart>();
#else
  return nullptr;
#endif
}

void GameAdsManager::Awake() {
  instance_ = this;
  adsPart = gFactory ? gFactory() : MakePlatformPart();
  AddEventListener(Events::Event_AskAdsReady, [this](const std::any& d) { OnAskAdsReady(d); });
  AddEventListener(Events::Event_Ads_Show, [this](const std::any& d) { OnShowAds(d); });
  AddEventListener(Events::Event_AdsShow_Banner, [this](const std::any& d) { OnShowBanner(d); });
}

void GameAdsManager::Update() {
  if (adsPart) adsPart->ExcuteRewardCall();
}

void GameAdsManager::OnGameAdsInit(const std::string& aid, const std::string& akey, const std::string& interId,
                                   const std::string& rewardId, const std::string& bannerId, int interTime) {
  if (!adsPart) return;
  // The names go in first, because a stage reported before they are registered is dropped without
  // notice.
  adsPart->AddAnalyticsEvt(AnalyticsConfig::AnalyticsEvts);
  adsPart->AdsInit(aid, akey, interId, rewardId, bannerId, interTime);
  adsPart->AdsStartLoad();
}

void GameAdsManager::ShowBanner(bool isShow) {
  if (adsPart) adsPart->AdsShowBanner(isShow);
}

// Nothing ready: the caller hears the failure at once, and the part still gets the request,
// without the caller's callbacks, to start a load or report it; answering it again there
// would call the caller twice.
void GameAdsManager::ShowReward(AdsCallback<bool> resultCall, AdsPlayEvtPtr playEvt) {
  ShowReward(nullptr, std::move(resultCall), std::move(playEvt));
}

void GameAdsManager::ShowReward(AdsAction playStart, AdsCallback<bool> resultCall, AdsPlayEvtPtr playEvt) {
  if (adsPart && adsPart->AdsIsRewardReady()) {
    // An empty start callback selects the shorter overload; the two-argument ShowReward arrives
    // here that way.
    if (playStart) return adsPart->AdsShowReward(std::move(playStart), std::move(resultCall), std::move(playEvt));
    return adsPart->AdsShowReward(std::move(resultCall), std::move(playEvt));
  }
  // Runs playStart and then resultCall with false, both before this method returns.
  AdsRequest::Reward(std::move(playStart), std::move(resultCall))->Finish(false);
  if (adsPart) adsPart->AdsShowReward(std::move(playEvt));
}

void GameAdsManager::ShowReward(AdsPlayEvtPtr playEvt) {
  if (adsPart) adsPart->AdsShowReward(std::move(playEvt));
}

bool GameAdsManager::IsRewardReady() { return adsPart && adsPart->AdsIsRewardReady(); }

void GameAdsManager::ShowInter() {
  if (adsPart) adsPart->AdsShowInter();
}

void GameAdsManager::ShowInter(AdsPlayEvtPtr playEvt) {
  if (adsPart) adsPart->AdsShowInter(std::move(playEvt));
}

void GameAdsManager::ShowInter(AdsAction playStart, AdsAction endCall, AdsPlayEvtPtr playEvt) {
  if (adsPart && adsPart->AdsIsInterReady())
    return adsPart->AdsShowInter(std::move(playStart), std::move(endCall), std::move(playEvt));
  // Inter wraps endCall so that it ignores the outcome: passing false still runs playStart and
  // then endCall, so game flow that waits for the end continues.
  AdsRequest::Inter(std::move(playStart), std::move(endCall))->Finish(false);
  if (adsPart) adsPart->AdsShowInter(std::move(playEvt));
}

bool GameAdsManager::IsInterReady() { return adsPart && adsPart->AdsIsInterReady(); }

void GameAdsManager::ShowNative(int startX, int startY) {
  if (adsPart) adsPart->AdsShowNative(startX, startY);
}
void GameAdsManager::CloseNative() {
  if (adsPart) adsPart->AdsCloseNative();
}
void GameAdsManager::LoadInter() {
  if (adsPart) adsPart->AdsLoadInter();
}
void GameAdsManager::LoadBanner() {
  if (adsPart) adsPart->AdsLoadBanner();
}
void GameAdsManager::LoadReward() {
  if (adsPart) adsPart->AdsLoadReward();
}
void GameAdsManager::LoadNative(int width, int height, bool usePixel) {
  if (adsPart) adsPart->AdsLoadNative(width, height, usePixel);
}
void GameAdsManager::LoadNativeBanner() {
  if (adsPart) adsPart->AdsLoadNativeBanner();
}

void GameAdsManager::OnAskAdsReady(const std::any& data) {
  // The payload must hold exactly an AdsPosType; an int, even with a matching value, gives null
  // and no answer is sent.
  auto* pos = std::any_cast<AdsPosType>(&data);
  if (!pos) return;
  bool ready = false;
  // Without a part, ready stays false and the asker still gets a reply.
  if (adsPart) ready = *pos == AdsPosType::InterstitialLevel ? adsPart->AdsIsInterReady() : adsPart->AdsIsRewardReady();
  AdsAbstractBase::TriggerEvent(Events::Event_AdsReady_Result, AdsReadyEvt{*pos, ready});
}

void GameAdsManager::OnShowAds(const std::any& data) {
  // Plays from the bus carry no callbacks, so they go straight to the part without the readiness
  // check that ShowReward makes.
  AdsPlayEvtPtr play = PlayOf(data);
  if (!adsPart || !play) return;
  if (play->AdsType == AdsPosType::InterstitialLevel) adsPart->AdsShowInter(play);
  else adsPart->AdsShowReward(play);
}

void GameAdsManager::OnShowBanner(const std::any& data) {
  // A payload of another type is ignored, not read as false.
  auto* show = std::any_cast<bool>(&data);
  if (adsPart && show) adsPart->AdsShowBanner(*show);
}
