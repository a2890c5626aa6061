/*
 * Turns the game's ad requests into QXWrapper calls and brings the outcomes back through
 * rewardQueue. An interstitial request passes the pacing check, is queued, and ends through
 * EndInter when the SDK reports a close or a failure. A rewarded request is held in rewardShowing_
 * until OnRewardDone finishes it. AdsInit has to run before any show, because it installs the
 * callbacks and sets the pacing interval.
 */
#include "ads/android/AdsAndroidPart.h"

#include "ads/AdsReadyEvt.h"
#include "ads/android/AndroidNativeConfig.h"
#include "ads/android/QXWrapper.h"
#include "platform/device/Device.h"
#include "shell/Events.h"

using namespace rw;

AdsAndroidPart::~AdsAndroidPart() = default;

// Scales by height and drops the fraction: 225 on a screen 2001 pixels high is 337.5, which
// becomes 337.
int AdsAndroidPart::ReviseY(float v) { return static_cast<int>(v / 1334.0f * static_cast<float>(Device::screenHeight())); }

// The ids are not used here; only the interval is kept.
void AdsAndroidPart::AdsInit(const std::string&, const std::string&, const std::string&, const std::string&,
                             const std::string&, int interTime) {
  // The slots stay with QXWrapper, so they hold a weak pointer and do not keep this part alive.
  std::weak_ptr<AdsAbstractBase> weak = weak_from_this();
  // Every slot hands its work to the main thread: the handlers raise bus events and run
  // game callbacks, which must not run on an SDK thread.
  auto onMain = [weak](void (AdsAndroidPart::*handler)()) {
    return [weak, handler] {
      if (auto self = weak.lock())
        self->rewardQueue.Enqueue([weak, handler] {
          // The pointer is locked a second time because the part may be destroyed between queuing
          // and running. Capturing `self` instead would make the part's own queue hold a reference
          // to the part.
          if (auto p = std::static_pointer_cast<AdsAndroidPart>(weak.lock())) ((*p).*handler)();
        });
    };
  };
  QXActionClass actions;
  actions.OnShowInterSuccess = onMain(&AdsAndroidPart::OnShowInterSuccess);
  actions.OnShowInterFailed = onMain(&AdsAndroidPart::OnShowInterFailed);
  actions.OnInterClosed = onMain(&AdsAndroidPart::OnInterClosed);
  actions.OnShowVideoSuccess = onMain(&AdsAndroidPart::OnShowVideoSuccess);
  actions.OnRequestVideoSuccess = onMain(&AdsAndroidPart::OnRequestVideoSuccess);
  // Calling an empty std::function throws std::bad_function_call, so the slots without a handler
  // get a function that does nothing.
  auto nothing = [] {};
  actions.OnInitSucess = actions.OnInitFailed = actions.OnBannerShowSucess = actions.OnBannerShowFailed = nothing;
  actions.OnRequestInterSuccess = actions.OnRequestInterFailed = actions.OnShowVideoFailed = nothing;
  actions.OnRequestVideoFailed = actions.OnVideoClosed = nothing;
  // The reward outcome is handled by the callback that ShowReward passes to showRewardVideo, so
  // this slot has nothing to do.
  actions.OnRewarded = [](bool) {};
  QXWrapper::SetActions(std::move(actions));
  QXWrapper::SetMainThreadPoster([weak](AdsAction a) {
    if (auto self = weak.lock()) self->rewardQueue.Enqueue(std::move(a));
  });
  curInterTime = interTime;
}

void AdsAndroidPart::AdsInit(const std::string& aid, const std::string& akey, const std::string& interId,
                             const std::string& rewardId, const std::string& bannerId, const std::string&,
                             int interTime) {
  AdsInit(aid, akey, interId, rewardId, bannerId, interTime);
}

void AdsAndroidPart::AdsStartLoad() {
  // On a screen 1080 wide this asks for 864 pixels, which matches the 108-pixel left offset in
  // AdsShowNative and leaves the same margin on the right.
  AdsLoadNative(static_cast<int>(0.8f * static_cast<float>(Device::screenWidth())), ReviseY(435), true);
}

void AdsAndroidPart::AdsLoadNative(int width, int height, bool) {
  AndroidNativeConfig::Width = width;
  AndroidNativeConfig::Height = height;
  QXWrapper::loadNative();
}

void AdsAndroidPart::AdsShowNative(int, int) {
  // The position passed by the caller is ignored. The offset is half of the 20% of the width that
  // the ad leaves free.
  AndroidNativeConfig::StartX = static_cast<int>(static_cast<float>(Device::screenWidth()) * 0.2f * 0.5f);
  AndroidNativeConfig::StartY = ReviseY(225);
  QXWrapper::showNative();
}

void AdsAndroidPart::AdsCloseNative() {
  QXWrapper::destroyNative();
  // Requests the next native ad straight away; the stored width and height are unchanged.
  QXWrapper::loadNative();
}

void AdsAndroidPart::AdsShowBanner(bool isShow) {
  if (isShow) QXWrapper::showBanner();
  else QXWrapper::destroyBanner();
}

bool AdsAndroidPart::AdsIsInterReady() {
  bool ready = QXWrapper::isInterReady();
  // Asking has a side effect: a negative answer also starts a request, so that a later call can
  // succeed.
  if (!ready) QXWrapper::requestInter();
  return ready;
}

bool AdsAndroidPart::AdsIsRewardReady() { return QXWrapper::isRewardVideoReady(); }

// Returning true has already counted the play and sent the events, so call it once per show. With
// an interval of 45, a spacing of 44 is refused and 45 is accepted.
bool AdsAndroidPart::ShowInterPaced() {
  if (interShowing || GetInterSpaceTime() < curInterTime) return false;
  AddPlayInterCount();
  SendAnalyticsEvent("Inter_Timer_Space");
  SendAnalyticsEvent("Inter_Show_Start");
  return true;
}

void AdsAndroidPart::ShowInter(const AdsRequestPtr& request) {
  if (!ShowInterPaced()) return request->Finish(false);
  // The request is queued before showInter, so that the failure path below, or a callback, finds
  // it waiting.
  QueueInter(request);
  // Without the SDK no callback will ever come: end the flow here.
  if (!QXWrapper::showInter()) OnShowInterFailed();
}

void AdsAndroidPart::AdsShowInter() { ShowInter(AdsRequest::Inter(nullptr, nullptr)); }

void AdsAndroidPart::AdsShowInter(AdsPlayEvtPtr playEvt) {
  lastAdsPlayEvt = playEvt;
  // Sent before the pacing check, so requests that are then refused are reported as well.
  SendAnalyticsEvent(playEvt, 0);
  ShowInter(AdsRequest::Inter(nullptr, nullptr));
}

void AdsAndroidPart::AdsShowInter(AdsAction playStart, AdsAction endCall, AdsPlayEvtPtr playEvt) {
  lastAdsPlayEvt = playEvt;
  SendAnalyticsEvent(playEvt, 0);
  ShowInter(AdsRequest::Inter(std::move(playStart), std::move(endCall)));
}

void AdsAndroidPart::AdsShowReward(AdsCallback<bool> resultCall, AdsPlayEvtPtr playEvt) {
  ShowReward(AdsRequest::Reward(nullptr, std::move(resultCall)), std::move(playEvt));
}

void AdsAndroidPart::AdsShowReward(AdsAction playStart, AdsCallback<bool> resultCall, AdsPlayEvtPtr playEvt) {
  ShowReward(AdsRequest::Reward(std::move(playStart), std::move(resultCall)), std::move(playEvt));
}

void AdsAndroidPart::AdsShowReward(AdsPlayEvtPtr playEvt) { ShowReward(AdsRequest::Reward(nullptr, nullptr), std::move(playEvt)); }

void AdsAndroidPart::ShowReward(const AdsRequestPtr& request, AdsPlayEvtPtr playEvt) {
  lastAdsPlayEvt = playEvt;
  // The SDK keeps one pending outcome: a second show would take the first caller's.
  if (rewardShowing_) return request->Finish(false);
  rewardShowing_ = request;
  rewardPlayStartQueue.Enqueue([request] { request->Start(); });
  std::weak_ptr<AdsAbstractBase> weak = weak_from_this();
  QXWrapper::showRewardVideo([weak, playEvt, request](bool earned) {
    if (auto self = weak.lock())
      self->rewardQueue.Enqueue([weak, earned, playEvt, request] {
        if (auto p = std::static_pointer_cast<AdsAndroidPart>(weak.lock())) p->OnRewardDone(earned, playEvt, request);
      });
  });
}

void AdsAndroidPart::OnRewardDone(bool earned, const AdsPlayEvtPtr& playEvt, const AdsRequestPtr& request) {
  // Cleared before Finish runs the caller's callback, so that callback can start another rewarded
  // show without being refused. The comparison keeps an outcome for one request from clearing a
  // different one.
  if (rewardShowing_ == request) rewardShowing_ = nullptr;
  if (earned) {
    OnAdVideoPlayEnd(playEvt);
    AddPlayRewardCount();
    SendAnalyticsEvent(playEvt, 2);
  } else {
    TriggerEvent(Events::Event_AdsVideo_Close);
    SendAnalyticsEvent(playEvt, 3);
  }
  request->Finish(earned);
}

void AdsAndroidPart::OnShowInterSuccess() {
  TriggerEvent(Events::Event_Inter_Show);
  ExcuteInterStartCall();
}

// The show time is not refreshed here, so a failed show does not restart the pacing interval.
void AdsAndroidPart::OnShowInterFailed() { EndInter(); }

void AdsAndroidPart::OnInterClosed() {
  TriggerEvent(Events::Event_Inter_Close);
  // The pacing interval counts from the moment the ad closes, not from when it appeared.
  RefreshShowInterTime();
  EndInter();
}

void AdsAndroidPart::OnShowVideoSuccess() {
  ExcuteRewardStartCall();
  TriggerEvent(Events::Event_Video_Show, lastAdsPlayEvt);
}

void AdsAndroidPart::OnRequestVideoSuccess() {
  TriggerEvent(Events::Event_AdsLoad_Sucess);
  TriggerEvent(Events::Event_AdsReady_Result, AdsReadyEvt{AdsPosType::VideoNext, true});
}
