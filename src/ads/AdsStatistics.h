#pragma once
#include <string>

#include "ads/AdsType.h"

// Request, show and click counts of one ad type, saved as a lifetime record and a
// today record. The counts in memory start at 0 each run.
class AdsStatistics {
 public:
  static constexpr const char* savePath1 = "AdsStatistics_1";
  static constexpr const char* savePath2 = "AdsStatistics_2";

  explicit AdsStatistics(AdsType type) : curAdsType(type) {}

  void AddReq();
  void AddShow();
  void AddClick();
  void Clear();
  int GetReq() const { return reqCount; }
  int GetShow() const { return showCount; }
  int GetClick() const { return clickCount; }
  // The stored lifetime text, or the empty text.
  std::string GetCurData() const;
  // Type and counts of the stored today record, whatever its date.
  std::string GetDayData() const;

  void SaveData();
  // saveType 1 requests, 2 shows, 3 clicks.
  void SaveDayData(int saveType);

  AdsType curAdsType;
  int reqCount = 0;
  int showCount = 0;
  int clickCount = 0;

 private:
  std::string LifetimeKey() const;
  std::string DayKey() const;
};
