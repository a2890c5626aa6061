#pragma once
#include <map>
#include <string>
#include <vector>

#include "ads/AdsPlayEvt.h"
#include "ads/AdsStatistics.h"
#include "analytics/AnalyticsDict.h"

// Base of every ads part: turns placement stages into analytics events and keeps the
// lifetime and per-type ad counters. Main thread only.
class AdsAnalyticsPart {
 public:
  static constexpr const char* key_totalPlayInterCount = "totalPlayInterCount";
  static constexpr const char* key_totalPlayRewardCount = "totalPlayRewardCount";

  AdsAnalyticsPart();
  virtual ~AdsAnalyticsPart() = default;

  void AddAnalyticsEvt(const std::map<AdsPosType, std::vector<std::string>>& map);
  void AddAnalyticsEvt(AdsPosType posType, const std::string& evtName);
  void AddPlayEvt(const AdsPlayEvtPtr& playEvt);

  void SendAnalyticsEvent(const std::string& evtName);
  void SendAnalyticsEvent(const std::string& eventid, const std::string& label);
  void SendAnalyticsEvent(const std::string& eventid, const AnalyticsDict& dict);
  // Reports stage `state` (0 requested, 1 shown, 2 completed, 3 failed) of one play.
  void SendAnalyticsEvent(const AdsPlayEvtPtr& playEvt, int state, const std::string& msg = "");
  // Reports the stage for the first pending play; returns it (removed when isRemove),
  // or null when nothing is pending.
  AdsPlayEvtPtr SendAnalyticsEvent(int state, bool isRemove, const std::string& data = "");

  void AddPlayInterCount();
  void AddPlayRewardCount();
  // countType 1 a request, 2 a show, 3 a click.
  void AddStatisticses(AdsType adsType, int countType);
  void SendBannerClickEvt() {}

  std::vector<AdsPlayEvtPtr> curPlayAdsList;
  std::map<AdsPosType, std::vector<std::string>> umengEvts;
  int totalPlayInterCount = 0;
  int totalPlayRewardCount = 0;
  std::map<AdsType, AdsStatistics> adsStatisticses;

 private:
  static void AddOne(const char* key, int& field);
};
