/*
 * Runs interstitial, rewarded and banner ads on iOS by calling IOSBridge and reacting to
 * IOSListener's events. AdsInit must come first, since it subscribes the handlers that finish what
 * a show begins. A show request is refused at once or queued before the native call; later events
 * lower the loading cover and the ad-covering signal, report analytics and answer the caller.
 * Rewarded shows wait in iosRewardQueue, which also blocks a second video while one is open.
 */
#include "ads/ios/AdsIosPart.h"

#include <algorithm>

#include "ads/ios/IOSBridge.h"
#include "ads/ios/IOSListener.h"
#include "platform/log/Log.h"
#include "shell/Events.h"

using namespace rw;
using namespace QXiOSSDK;

AdsIosPart::~AdsIosPart() {
  // The removers hold references to the events, so the events must outlive this part.
  for (auto& u : unsubscribe_) u();
}

template <class... A, class F>
void AdsIosPart::Subscribe(IOSEvent<A...>& evt, F&& handler) {
  // A weak pointer keeps the subscription from holding the part alive. The part must already be
  // owned by a shared pointer when AdsInit runs; otherwise this is empty and the handlers do
  // nothing.
  std::weak_ptr<AdsAbstractBase> weak = weak_from_this();
  AdsCallback<A...> cb([weak, handler](A... args) {
    if (auto self = std::static_pointer_cast<AdsIosPart>(weak.lock())) handler(*self, args...);
  });
  evt.Add(cb);
  // The remover keeps a copy of the callback that was added, so Remove is given the same one.
  unsubscribe_.push_back([&evt, cb] { evt.Remove(cb); });
}

int AdsIosPart::adsInterTime() { return IOSBridge::InterShowPacing(); }

void AdsIosPart::AdsInit(const std::string&, const std::string&, const std::string&, const std::string&,
                         const std::string&, int) {
  IOSListener::Setup();
  // Earlier subscriptions go first, so a second AdsInit does not make one native event run its
  // handler twice.
  for (auto& u : unsubscribe_) u();
  unsubscribe_.clear();
  Subscribe(IOSListener::OnIntersitialShow, [](AdsIosPart& p, bool ok) { p.OnIntersitialShow(ok); });
  Subscribe(IOSListener::OnIntersitialPlayVideoStart, [](AdsIosPart& p) { p.OnIntersitialPlayVideoStart(); });
  Subscribe(IOSListener::OnIntersitialPlayVideoFail, [](AdsIosPart& p) { p.OnIntersitialPlayVideoFail(); });
  // For AddStatisticses, this class passes 3 on a click and 2 on a show, with the ad type saying
  // which counter.
  Subscribe(IOSListener::OnIntersitialClick, [](AdsIosPart& p) { p.AddStatisticses(AdsType::Inter, 3); });
  Subscribe(IOSListener::OnIntersitialClose, [](AdsIosPart& p) { p.OnIntersitialClose(); });
  Subscribe(IOSListener::OnRewardVedioPlayVideoStart, [](AdsIosPart& p) { p.OnRewardVedioPlayVideoStart(); });
  Subscribe(IOSListener::OnRewardVedioPlayVideoEnd, [](AdsIosPart& p) { p.TriggerShowLoad(false); });
  Subscribe(IOSListener::OnRewardVedioPlayVideoFail, [](AdsIosPart& p) { p.OnRewardVedioPlayVideoFail(); });
  Subscribe(IOSListener::OnRewardVedioClose, [](AdsIosPart& p, bool end) { p.OnRewardVedioClose(end); });
  Subscribe(IOSListener::OnRewardVedioClick, [](AdsIosPart& p) { p.AddStatisticses(AdsType::Video, 3); });
  Subscribe(IOSListener::OnBannerLoaded, [](AdsIosPart& p, bool ok) { p.bannerHasLoaded = ok; });
  Subscribe(IOSListener::OnBannerShow, [](AdsIosPart& p) { p.OnBannerShow(); });
  Subscribe(IOSListener::OnBannerClick, [](AdsIosPart& p) { p.AddStatisticses(AdsType::Banner, 3); });
  // A failed automatic refresh marks the banner as not shown, even after OnBannerShow had set the
  // flag.
  Subscribe(IOSListener::OnBannerAutoRefresh, [](AdsIosPart& p, bool ok) { p.bannerHasShow = ok; });
}

void AdsIosPart::AdsInit(const std::string& aid, const std::string& akey, const std::string& interId,
                         const std::string& rewardId, const std::string& bannerId, const std::string& nativeId,
                         int interTime) {
  adsNativeId = nativeId;
  AdsInit(aid, akey, interId, rewardId, bannerId, interTime);
}

void AdsIosPart::AdsShowBanner(bool isShow) {
  if (isShow) IOSBridge::ShowBanner();
  else IOSBridge::RemoveBanner();
}

void AdsIosPart::AdsShowNative(int, int) { Log::Info("Developer show native...."); }

bool AdsIosPart::AdsIsInterReady() {
  bool ready = IOSBridge::IsIntersitialReady();
  if (!ready) AdsLoadInter();
  return ready;
}

bool AdsIosPart::AdsIsRewardReady() {
  bool ready = IOSBridge::IsRewardVideoReady();
  if (!ready) AdsLoadReward();
  return ready;
}

void AdsIosPart::AdsShowInter() { ShowInter(InterForm::Plain, AdsRequest::Inter(nullptr, nullptr), nullptr); }
void AdsIosPart::AdsShowInter(AdsPlayEvtPtr playEvt) {
  ShowInter(InterForm::Placement, AdsRequest::Inter(nullptr, nullptr), playEvt);
}
void AdsIosPart::AdsShowInter(AdsAction playStart, AdsAction endCall, AdsPlayEvtPtr playEvt) {
  ShowInter(InterForm::WithCallbacks, AdsRequest::Inter(std::move(playStart), std::move(endCall)), playEvt);
}

void AdsIosPart::ShowInter(InterForm form, const AdsRequestPtr& request, const AdsPlayEvtPtr& playEvt) {
  // The plain form has no placement, so it leaves the last recorded one untouched.
  if (form != InterForm::Plain) lastAdsPlayEvt = playEvt;
  // Paced out or one still showing: the request ends here, and a caller waiting on it
  // hears so at once.
  if (interShowing || GetInterSpaceTime() < adsInterTime()) return request->Finish(false);
  if (!IOSBridge::IsIntersitialReady()) {
    // A plain request ends quietly here, while the other forms also report the failed load; all of
    // them finish with false.
    if (form != InterForm::Plain) {
      SendAnalyticsEvent("Inter_Load_Failed_After_Request");
      AdsLoadInter();
    }
    return request->Finish(false);
  }
  // Raised before the native call so that an immediate event can lower them again. A successful
  // show lowers only the loading cover; the covering signal stays up until the close or a failure.
  TriggerShowLoad(true);
  TriggerShowResult(true);
  SendAnalyticsEvent("Inter_Show_Start");
  // The bookkeeping comes before the native call, which may answer at once.
  if (form != InterForm::Plain) {
    AddPlayEvt(playEvt);
    SendAnalyticsEvent(playEvt, 1);
  }
  QueueInter(request);
  IOSBridge::ShowIntersitial();
}

void AdsIosPart::AdsShowReward(AdsCallback<bool> resultCall, AdsPlayEvtPtr playEvt) {
  ShowReward(AdsRequest::Reward(nullptr, std::move(resultCall)), std::move(playEvt));
}

void AdsIosPart::AdsShowReward(AdsAction playStart, AdsCallback<bool> resultCall, AdsPlayEvtPtr playEvt) {
  ShowReward(AdsRequest::Reward(std::move(playStart), std::move(resultCall)), std::move(playEvt));
}

void AdsIosPart::AdsShowReward(AdsPlayEvtPtr playEvt) { ShowReward(AdsRequest::Reward(nullptr, nullptr), std::move(playEvt)); }

void AdsIosPart::ShowReward(const AdsRequestPtr& request, AdsPlayEvtPtr playEvt) {
  lastAdsPlayEvt = playEvt;
  if (!iosRewardQueue.empty()) {
    // The same callback asked again joins the video it already waits for; any other
    // request is refused, since the native close does not say whose video it ends.
    const auto& waiting = iosRewardQueue.front()->resultCall();
    // With callback A waiting, a second request with A returns quietly and starts no new video,
    // while one with B hears false at once. A request without a callback is refused too, as two
    // empty callbacks do not count as the same.
    if (!(request->resultCall() && waiting == request->resultCall())) request->Finish(false);
    return;
  }
  if (!IOSBridge::IsRewardVideoReady()) {
    AdsLoadReward();
    SendAnalyticsEvent(playEvt, 3);
    return request->Finish(false);
  }
  TriggerShowLoad(true);
  TriggerShowResult(true);
  // Queued before the native call, which may answer at once; an answer that found the queue empty
  // would be lost. The empty check above keeps the queue at one entry.
  iosRewardQueue.push_back(request);
  // The lambda holds its own copy of the request pointer, so the request can still be started
  // after this method returns.
  rewardPlayStartQueue.Enqueue([request] { request->Start(); });
  IOSBridge::ShowRewardVideo();
}

void AdsIosPart::OnInitCall(bool result) {
  HasInit = result;
  if (result) SendAnalyticsEvent("topon_Init_Sucess");
}

void AdsIosPart::OnIntersitialShow(bool showSucess) {
  TriggerShowLoad(false);
  if (showSucess) {
    SendAnalyticsEvent("Inter_Show_Sucess");
    TriggerEvent(Events::Event_Inter_Show);
    AddStatisticses(AdsType::Inter, 2);
    ExcuteInterStartCall();
  } else {
    SendAnalyticsEvent(3, true);
    TriggerShowResult(false);
    // No close follows a failed show: end the caller's flow here, as a failed video does.
    EndInter();
  }
}

void AdsIosPart::OnIntersitialPlayVideoStart() {
  TriggerShowLoad(false);
  SendAnalyticsEvent("Inter_ShowVideo_Sucess");
  TriggerEvent(Events::Event_Inter_Show);
  ExcuteInterStartCall();
}

void AdsIosPart::OnIntersitialPlayVideoFail() {
  TriggerShowLoad(false);
  TriggerShowResult(false);
  EndInter();
}

void AdsIosPart::OnIntersitialClose() {
  // Done on a real close only; the two failure paths leave the interstitial time as it was.
  RefreshShowInterTime();
  SendAnalyticsEvent(2, true);
  TriggerShowResult(false);
  TriggerEvent(Events::Event_Inter_Close);
  // Comes last, so the caller's end callback runs after the covering signal is down and the close
  // event is out.
  EndInter();
}

void AdsIosPart::OnRewardVedioPlayVideoStart() {
  ExcuteRewardStartCall();
  // A rewarded placement is counted when its video starts, not when it is requested as for
  // interstitials, so a video that fails to start adds nothing. Clearing it keeps a repeated start
  // event from counting it again.
  if (lastAdsPlayEvt) {
    AddPlayEvt(lastAdsPlayEvt);
    SendAnalyticsEvent(lastAdsPlayEvt, 1);
    TriggerEvent(Events::Event_Video_Show, lastAdsPlayEvt);
    lastAdsPlayEvt = nullptr;
  }
  AddStatisticses(AdsType::Video, 2);
}

void AdsIosPart::OnRewardVedioPlayVideoFail() {
  TriggerShowLoad(false);
  TriggerShowResult(false);
  // No close follows a failure, so the waiting caller hears "not earned" now; left
  // queued, it would take the outcome of the next caller's video.
  AnswerOldestReward(false);
}

void AdsIosPart::OnRewardVedioClose(bool isPlayEnd) {
  TriggerShowLoad(false);
  TriggerShowResult(false);
  // The caller is answered before the play-end handling and AddPlayRewardCount, so its callback
  // must not expect either to have happened. With isPlayEnd false it hears false, the close event
  // follows, and nothing is counted.
  AnswerOldestReward(isPlayEnd);
  if (!isPlayEnd) {
    TriggerEvent(Events::Event_AdsVideo_Close);
    return;
  }
  // Without a returned placement the play-end call is skipped, but the reward count below still
  // goes up.
  if (AdsPlayEvtPtr play = SendAnalyticsEvent(2, true)) OnAdVideoPlayEnd(play);
  AddPlayRewardCount();
}

void AdsIosPart::AnswerOldestReward(bool earned) {
  if (iosRewardQueue.empty()) return;
  AdsRequestPtr request = iosRewardQueue.front();
  // Removed before Finish, because the callback may ask for another video; with this entry still
  // queued, ShowReward would refuse it or treat it as a repeat.
  iosRewardQueue.pop_front();
  request->Finish(earned);
}

void AdsIosPart::OnBannerShow() {
  bannerHasShow = true;
  SendAnalyticsEvent("Banner_S");
  AddStatisticses(AdsType::Banner, 2);
}
