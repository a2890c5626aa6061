/*
 * Raises ads events on the bus, paces interstitials with a timestamp kept in Prefs, and turns an
 * interstitial request into queued start and finish callbacks. QueueInter fills the two
 * interstitial queues and EndInter drains them. The end of an ad video restarts the pacing clock.
 */
#include "ads/AdsAbstractBase.h"

#include "analytics/GameClock.h"
#include "platform/storage/Prefs.h"
#include "toolkit/NumberParse.h"
#include "shell/EventManager.h"
#include "shell/Events.h"
#include "shell/GameEvent.h"

using namespace rw;

void AdsAbstractBase::TriggerEvent(const std::string& name, std::any data) {
  GameEvent evt(name, std::move(data));
  EventManager::TriggerEvent(evt);
}

void AdsAbstractBase::TriggerShowLoad(bool show) { TriggerEvent(Events::Event_Loading_Show, show); }

void AdsAbstractBase::TriggerShowResult(bool result) { TriggerEvent(Events::Event_AdsShow_Result, result); }

void AdsAbstractBase::OnAdVideoPlayEnd(const AdsPlayEvtPtr& playEvt) {
  TriggerEvent(Events::Event_AdsVideo_End, playEvt);
  RefreshShowInterTime();
}

int64_t AdsAbstractBase::GetInterSpaceTime() {
  int64_t now = GameClock::UnixSeconds();
  // The first check stores the current time and so returns 0: with a 15-second interval, a first
  // check at 1000 refuses, and checks pass from 1015 on.
  if (!Prefs::HasKey(key_Interstitialtime)) Prefs::SetString(key_Interstitialtime, std::to_string(now));
  int64_t since = 0;
  // The stored time comes from outside: a value near the int64 limits reads as long ago.
  if (__builtin_sub_overflow(now, NumberParse::Int64(Prefs::GetString(key_Interstitialtime, "")).value_or(0), &since))
    return INT64_MAX;
  return since;
}

void AdsAbstractBase::RefreshShowInterTime() {
  Prefs::SetString(key_Interstitialtime, std::to_string(GameClock::UnixSeconds()));
}

bool AdsAbstractBase::CanShowInterstitial() { return GetInterSpaceTime() >= static_cast<int64_t>(adsInterTime()); }

void AdsAbstractBase::QueueInter(const AdsRequestPtr& request) {
  interShowing = request;
  interStartQueue.Enqueue([request] { request->Start(); });
  interEndQueue.Enqueue([request] { request->Finish(true); });
}

void AdsAbstractBase::EndInter() {
  // The start queue runs before the end queue. Finish would call Start itself, and the request's
  // flags make a second call do nothing.
  ExcuteInterStartCall();
  ExcuteInterEndCall();
  interShowing = nullptr;
}
