/*
 * Looks up event names by placement and stage, sends them to AnalyticsManager, and keeps ad
 * counters. Names must be registered through AddAnalyticsEvt first, since a stage without a name
 * is dropped silently. The pending plays form a first-in-first-out list: AddPlayEvt appends, and
 * the overload without a play reports on the front entry.
 */
#include "ads/AdsAnalyticsPart.h"

#include <algorithm>

#include "analytics/AnalyticsManager.h"
#include "platform/storage/Prefs.h"
#include "toolkit/NumberParse.h"

using namespace rw;
using Vsdk::Analytics::AnalyticsManager;

AdsAnalyticsPart::AdsAnalyticsPart() {
  for (AdsType t : {AdsType::Banner, AdsType::Inter, AdsType::Video}) adsStatisticses.emplace(t, AdsStatistics(t));
}

void AdsAnalyticsPart::AddAnalyticsEvt(const std::map<AdsPosType, std::vector<std::string>>& map) {
  // try_emplace keeps a list already registered for a placement, so registering the same map twice
  // adds no duplicate names.
  for (auto& [pos, names] : map) umengEvts.try_emplace(pos, names);
}

void AdsAnalyticsPart::AddAnalyticsEvt(AdsPosType posType, const std::string& evtName) {
  auto& list = umengEvts[posType];
  if (std::find(list.begin(), list.end(), evtName) == list.end()) list.push_back(evtName);
}

void AdsAnalyticsPart::AddPlayEvt(const AdsPlayEvtPtr& playEvt) {
  // This compares pointers, so two separate plays with equal contents are both queued.
  if (std::find(curPlayAdsList.begin(), curPlayAdsList.end(), playEvt) == curPlayAdsList.end())
    curPlayAdsList.push_back(playEvt);
}

void AdsAnalyticsPart::SendAnalyticsEvent(const std::string& evtName) { AnalyticsManager::Event(evtName); }
void AdsAnalyticsPart::SendAnalyticsEvent(const std::string& eventid, const std::string& label) {
  AnalyticsManager::Event(eventid, label);
}
void AdsAnalyticsPart::SendAnalyticsEvent(const std::string& eventid, const AnalyticsDict& dict) {
  AnalyticsManager::Event(eventid, dict);
}

void AdsAnalyticsPart::SendAnalyticsEvent(const AdsPlayEvtPtr& playEvt, int state, const std::string& msg) {
  if (!playEvt || state < 0) return;
  auto it = umengEvts.find(playEvt->AdsType);
  // Returning here skips the All report too, so a placement without a name for this stage is
  // missing from that total as well.
  if (it == umengEvts.end() || state >= static_cast<int>(it->second.size())) return;
  // With the AnalyticsConfig names, state 1 of VideoNext sends DV_S_skip with msg under the key
  // DV_S_skip_1, then DV_S_all labelled "video".
  const std::string& name = it->second[state];
  AnalyticsDict map;
  if (playEvt->Datas) map[name] = *playEvt->Datas;
  map[name + "_1"] = msg;
  AnalyticsManager::Event(name, map);

  auto all = umengEvts.find(AdsPosType::All);
  if (all != umengEvts.end() && state < static_cast<int>(all->second.size()))
    AnalyticsManager::Event(all->second[state], playEvt->AdsType == AdsPosType::InterstitialLevel ? "inter" : "video");
}

AdsPlayEvtPtr AdsAnalyticsPart::SendAnalyticsEvent(int state, bool isRemove, const std::string& data) {
  if (curPlayAdsList.empty()) return nullptr;
  AdsPlayEvtPtr first = curPlayAdsList.front();
  SendAnalyticsEvent(first, state, data);
  if (isRemove) curPlayAdsList.erase(curPlayAdsList.begin());
  return first;
}

void AdsAnalyticsPart::AddOne(const char* key, int& field) {
  // The stored count wins over the field, which starts at 0 in a new object; otherwise a restart
  // would overwrite the saved total.
  if (Prefs::HasKey(key)) field = Prefs::GetInt(key, 0);
  field = NumberParse::Next(field);
  Prefs::SetInt(key, field);
}

void AdsAnalyticsPart::AddPlayInterCount() { AddOne(key_totalPlayInterCount, totalPlayInterCount); }
void AdsAnalyticsPart::AddPlayRewardCount() { AddOne(key_totalPlayRewardCount, totalPlayRewardCount); }

void AdsAnalyticsPart::AddStatisticses(AdsType adsType, int countType) {
  auto it = adsStatisticses.find(adsType);
  if (it == adsStatisticses.end()) return;
  switch (countType) {
    case 1: it->second.AddReq(); break;
    case 2: it->second.AddShow(); break;
    case 3: it->second.AddClick(); break;
    default: break;
  }
}
