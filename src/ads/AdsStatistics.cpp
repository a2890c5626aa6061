/*
 * Counts requests, shows and clicks in memory and writes them to Prefs as numbers joined by '#'.
 * Each Add method raises its counter first and then saves both records, since the saves read the
 * counters. The day record has seven fields: year, month, day, type, requests, shows and clicks.
 */
#include "ads/AdsStatistics.h"

#include "analytics/GameClock.h"
#include "platform/storage/Prefs.h"
#include "toolkit/NumberParse.h"
#include "toolkit/StringHelper.h"

using namespace rw;

namespace {
std::string Join(std::initializer_list<int> parts) {
  std::string s;
  for (int p : parts) s += (s.empty() ? "" : "#") + std::to_string(p);
  return s;
}
}  // namespace

std::string AdsStatistics::LifetimeKey() const { return std::string(savePath1) + AdsTypeName(curAdsType); }
std::string AdsStatistics::DayKey() const { return std::string(savePath2) + AdsTypeName(curAdsType); }

void AdsStatistics::AddReq() {
  reqCount = NumberParse::Next(reqCount);
  SaveData();
  SaveDayData(1);
}

void AdsStatistics::AddShow() {
  showCount = NumberParse::Next(showCount);
  SaveData();
  SaveDayData(2);
}

void AdsStatistics::AddClick() {
  clickCount = NumberParse::Next(clickCount);
  SaveData();
  SaveDayData(3);
}

// Resets the counters in memory; the stored records stay as they are until the next save.
void AdsStatistics::Clear() { reqCount = showCount = clickCount = 0; }

std::string AdsStatistics::GetCurData() const { return Prefs::GetString(LifetimeKey(), ""); }

std::string AdsStatistics::GetDayData() const {
  std::string key = DayKey();
  if (!Prefs::HasKey(key)) return "";
  std::string text = Prefs::GetString(key, "");
  auto parts = StringHelper::Split(text, '#');
  // A record without seven fields is returned whole; otherwise the three date fields are cut off,
  // leaving for example 3#2#1#0.
  if (parts.size() != 7) return text;
  return parts[3] + "#" + parts[4] + "#" + parts[5] + "#" + parts[6];
}

void AdsStatistics::SaveData() {
  Prefs::SetString(LifetimeKey(), Join({static_cast<int>(curAdsType), reqCount, showCount, clickCount}));
}

void AdsStatistics::SaveDayData(int saveType) {
  GameClock::Date today = GameClock::LocalToday();
  std::string key = DayKey();
  // These values are stored when no record exists yet or the stored one is from another day.
  int req = reqCount, show = showCount, click = clickCount;
  if (Prefs::HasKey(key)) {
    auto parts = StringHelper::Split(Prefs::GetString(key, ""), '#');
    if (parts.size() != 7) return;  // a damaged record is left as it is
    int v[7];
    for (int i = 0; i < 7; ++i) v[i] = NumberParse::Int32(parts[i]).value_or(0);
    if (GameClock::Date{v[0], v[1], v[2]} == today) {
      // Within the same day the stored counts are continued: 2#1#0 with saveType 2 becomes 2#2#0,
      // whatever the counters in memory hold.
      req = saveType == 1 ? NumberParse::Next(v[4]) : v[4];
      show = saveType == 2 ? NumberParse::Next(v[5]) : v[5];
      click = saveType == 3 ? NumberParse::Next(v[6]) : v[6];
    }
  }
  Prefs::SetString(key, Join({today.year, today.month, today.day, static_cast<int>(curAdsType), req, show, click}));
}
