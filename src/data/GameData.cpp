/*
 * Keeps settings, coins, levels and dated counters in static fields and in the key-value store.
 * OnInitData prepares the language, first-start time, active-day record and level numbers, and the
 * failure counters rely on the level it loads. Dated counters share one text form, read by
 * ReadRecord and replaced by WriteToday, so a count is tied to the local day it was written. Most
 * getters read the store again, and setters save before they notify listeners, so a listener that
 * reads back sees the new value.
 */
#include "data/GameData.h"

#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "analytics/GameClock.h"
#include "data/ConfigClass.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/storage/Prefs.h"
#include "shell/EventManager.h"
#include "shell/Events.h"
#include "services/VibrationManager.h"
#include "shell/GameEvent.h"
#include "toolkit/NumberParse.h"
#include "toolkit/StringHelper.h"

using rw::Prefs;

namespace {

constexpr const char* kLanguage = "newlanguageType";
constexpr const char* kSound = "newsound";
constexpr const char* kMusic = "newmusic";
constexpr const char* kVibrate = "newisVibrate";
constexpr const char* kCoin = "coinCount";
constexpr const char* kLevel = "level";
constexpr const char* kRegistTime = "newregistTime";
constexpr const char* kActiveDays = "newactivedays";
constexpr const char* kTodayCount = "newtodaysucesscount";
constexpr const char* kFailedCount = "key_failedcount";
constexpr const char* kLastPlayTime = "lastplaytime";

// "Y-M-D-N": a local date and a count. Parts that do not parse read as 0, which never
// matches a real date, so a damaged record counts as another day's.
struct DateRecord {
  bool present = false;
  int year = 0, month = 0, day = 0, count = 0;

  bool IsToday() const {
    GameClock::Date t = GameClock::LocalToday();
    return present && year == t.year && month == t.month && day == t.day;
  }
};

// An absent key gives present = false, while a damaged one stays present with zeros. "2024-5-1-3"
// gives count 3, and "2024-5-1" keeps the date with count 0.
DateRecord ReadRecord(const std::string& key) {
  DateRecord r;
  if (!Prefs::HasKey(key)) return r;
  r.present = true;
  auto parts = StringHelper::Split(Prefs::GetString(key), '-');
  int* fields[] = {&r.year, &r.month, &r.day, &r.count};
  for (size_t i = 0; i < 4 && i < parts.size(); ++i) *fields[i] = NumberParse::Int32(parts[i]).value_or(0);
  return r;
}

// Replaces the whole record, so the date moves to today along with the count.
void WriteToday(const std::string& key, int count) {
  GameClock::Date t = GameClock::LocalToday();
  Prefs::SetString(key, std::to_string(t.year) + "-" + std::to_string(t.month) + "-" +
                                  std::to_string(t.day) + "-" + std::to_string(count));
}

double UnixSecondsExact() {
  return std::chrono::duration<double>(GameClock::Now().time_since_epoch()).count();
}

void RaiseEvent(const char* name) {
  GameEvent evt(name, {});
  EventManager::TriggerEvent(evt);
}

// The failure record "L#N"; none when absent or unreadable (logged).
struct FailedRecord {
  int level, count;
};
std::optional<FailedRecord> ReadFailed() {
  // Checked first so that a player with no failures yet is not logged as having a damaged record.
  if (!Prefs::HasKey(kFailedCount)) return std::nullopt;
  std::string text = Prefs::GetString(kFailedCount);
  auto parts = StringHelper::Split(text, '#');
  std::optional<int32_t> l, n;
  // Parts after the second are ignored: "7#2#9" reads as level 7, count 2.
  if (parts.size() >= 2) {
    l = NumberParse::Int32(parts[0]);
    n = NumberParse::Int32(parts[1]);
  }
  if (!l || !n) {
    // One string appended in place: GCC 12 warns falsely when a chain of + moves a
    // short temporary built from constant pieces.
    std::string line = "GameData: stored \"";
    line.append(kFailedCount).append("\" is not a failure record: \"").append(text).append("\"");
    rw::Log::Error(line);
    return std::nullopt;
  }
  return FailedRecord{*l, *n};
}

}  // namespace

// --- start-up ---

void GameData::OnInitData() {
  // The start's own keys (language, first-start time, active days) in one commit.
  Prefs::Batch batch;
  ReadLanguage();
  SetRegistTime();
  SetActiveDay();
  OnInit();
  ConfigClass::CurLanguageType = static_cast<LanguageType>(LanguageVal());
}

// Runs on every OnInitData and overwrites the stored value, so a language set through
// SetLanguageVal lasts only until the next start.
void GameData::ReadLanguage() {
  // The device decides at every start: Chinese, Japanese, or English for the rest.
  LanguageType type = LanguageType::English;
  switch (rw::Device::systemLanguage()) {
    case rw::SystemLanguage::Chinese:
    case rw::SystemLanguage::ChineseSimplified:
    case rw::SystemLanguage::ChineseTraditional: type = LanguageType::Chinese; break;
    case rw::SystemLanguage::Japanese: type = LanguageType::Japanese; break;
    default: break;
  }
  SetLanguageVal(static_cast<int>(type));
}

void GameData::SetRegistTime() {
  // Written once and then kept, since Days() measures from it.
  if (Prefs::HasKey(kRegistTime)) return;
  Prefs::SetString(kRegistTime, std::to_string(static_cast<int64_t>(std::llround(UnixSecondsExact()))));
}

// Counts days with a start, not calendar days: the first start stores 0, more starts that day keep
// it, and the next start on another day stores 1 even after a week's gap.
void GameData::SetActiveDay() {
  if (!Prefs::HasKey(kActiveDays)) WriteToday(kActiveDays, 0);
  // May read the record written just above, inside OnInitData's batch, so reads must see writes
  // that are still pending.
  DateRecord r = ReadRecord(kActiveDays);
  int count = r.IsToday() ? r.count : NumberParse::Next(r.count);
  WriteToday(kActiveDays, count);
}

namespace {
// A level number read back from the store: 1 or more, else the first level (logged).
int ReadLevelNumber(const char* key) {
  int v = Prefs::GetInt(key, 1);
  if (v >= 1) return v;
  rw::Log::Warning(std::string("GameData: the stored \"") + key + "\" is " + std::to_string(v) +
               ", not a level number; reading it as 1");
  return 1;
}
}  // namespace

void GameData::OnInit() {
  level = ReadLevelNumber(kLevel);
  rewardLevel = ReadLevelNumber("rewardlevel");
  powerLevel = ReadLevelNumber("powerlevel");
  rewardCoinLevel = ReadLevelNumber("rewardCoinlevel");
}

// --- settings ---

int GameData::LanguageVal() {
  language = Prefs::GetInt(kLanguage, 0);
  return language;
}

void GameData::SetLanguageVal(int value) {
  // The field, ConfigClass and the store change together, so readers of any of them agree.
  language = value;
  ConfigClass::CurLanguageType = static_cast<LanguageType>(value);
  Prefs::SetInt(kLanguage, value);
}

void GameData::InvokeUpdateSound(int which) {
  auto handlers = UpdateSound;  // a handler may add or remove handlers
  for (auto& h : handlers)
    if (h) h(which);
}

bool GameData::IsSound() {
  // An absent key reads as 0, which means on; sound, music and vibration all start enabled this
  // way.
  isSound = Prefs::GetInt(kSound, 0);
  return isSound == 0;
}

void GameData::SetIsSound(bool on) {
  isSound = on ? 0 : 1;
  // Saved before the handlers run, because a handler calling IsSound() reads the store.
  Prefs::SetInt(kSound, isSound);
  InvokeUpdateSound(1);
}

bool GameData::IsMusic() {
  isMusic = Prefs::GetInt(kMusic, 0);
  return isMusic == 0;
}

void GameData::SetIsMusic(bool on) {
  isMusic = on ? 0 : 1;
  Prefs::SetInt(kMusic, isMusic);
  InvokeUpdateSound(2);
}

bool GameData::IsVibrate() {
  isVibrate = Prefs::GetInt(kVibrate, 0);
  return isVibrate == 0;
}

void GameData::SetIsVibrate(bool on) {
  isVibrate = on ? 0 : 1;
  Prefs::SetInt(kVibrate, isVibrate);
}

// --- coins and levels ---

const BigInteger& GameData::CoinCount() {
  // Coins are stored as decimal text, so the total is not bound to an integer's range. Unreadable
  // text leaves the last good total in place, which is 0 if none has been read or added in this
  // run.
  std::string text = Prefs::GetString(kCoin, "0");
  if (auto v = ParseBigInteger(text)) {
    coinCount = *v;
  } else {
    std::string line = "GameData: stored \"";
    line.append(kCoin).append("\" is not a whole number: \"").append(text).append("\"; keeping ");
    rw::Log::Error(line.append(ToDecimalString(coinCount)));
  }
  // A reference to the shared total: a caller that keeps it sees later changes, and must copy it
  // to hold an old value.
  return coinCount;
}

// Adds to the total in memory, not to the stored text, so CoinCount() has to have loaded it before
// the first change of a run. A negative amount spends coins, and no lower limit is checked here.
void GameData::UpdateCoin(const BigInteger& amount) {
  coinCount += amount;
  Prefs::SetString(kCoin, ToDecimalString(coinCount));
  RaiseEvent(Events::Event_Update_Coin);
}

void GameData::UpgradeLevel() {
  level = NumberParse::Next(level);
  Prefs::SetInt(kLevel, level);
}

// --- daily records ---

int64_t GameData::GetRegistTime() {
  // No record gives 0 without a log line; text that is not a number gives 0 with one.
  if (!Prefs::HasKey(kRegistTime)) return 0;
  std::string text = Prefs::GetString(kRegistTime);
  auto v = NumberParse::Int64(text);
  if (!v) {
    std::string line = "GameData: stored \"";
    rw::Log::Error(line.append(kRegistTime).append("\" is not a time: \"").append(text).append("\""));
    return 0;
  }
  return *v;
}

int GameData::GetActiveDay() {
  DateRecord r = ReadRecord(kActiveDays);
  // The raw count is 0 on the first day, one less than PlayDay(); the 1 applies only when no
  // record exists.
  return r.present ? r.count : 1;
}

int GameData::PlayDay() {
  DateRecord r = ReadRecord(kActiveDays);
  return r.present ? NumberParse::Next(r.count) : 1;
}

void GameData::SetTodayCount() {
  DateRecord r = ReadRecord(kTodayCount);
  // A record from another day restarts at 1 instead of continuing.
  WriteToday(kTodayCount, r.IsToday() ? NumberParse::Next(r.count) : 1);
}

int GameData::GetTodayCount() {
  DateRecord r = ReadRecord(kTodayCount);
  // A stale count reads as 0 but stays in the store until SetTodayCount replaces it.
  return r.IsToday() ? r.count : 0;
}

// Rounds started days up: 90,000 seconds after the first start is 1.04 days and gives 2. A
// negative result, from a clock set back by more than a day, gives 1. Without a stored time the
// count runs from the Unix epoch.
int GameData::Days() {
  double elapsed = UnixSecondsExact() - static_cast<double>(GetRegistTime());
  // The stored first-start time may be any 64-bit number: held to the int range in
  // floating point before the conversion.
  double days = std::ceil(elapsed / 86400.0);
  return days < 0 ? 1 : static_cast<int>(std::min(days, double(INT32_MAX)));
}

std::string GameData::GetCompleteData() {
  return std::to_string(Days()) + "-" + std::to_string(GetActiveDay());
}

// Joins days since first start, active days, a fixed 0 and today's count, for example "2-1-0-3".
std::string GameData::GetLevelData() {
  return std::to_string(Days()) + "-" + std::to_string(GetActiveDay()) + "-0-" +
         std::to_string(GetTodayCount());
}

void GameData::AddFailedCount() {
  auto r = ReadFailed();
  // The count belongs to one level: "7#2" becomes "7#3" after another failure on level 7, but
  // "8#1" after one on level 8.
  int count = r && r->level == level ? NumberParse::Next(r->count) : 1;
  Prefs::SetString(kFailedCount, std::to_string(level) + "#" + std::to_string(count));
}

int GameData::GetFailedCount() {
  auto r = ReadFailed();
  // A record left from another level counts as no failures.
  return r && r->level == level ? r->count : 0;
}

void GameData::SetLastPlayTime(const std::string& time) {
  auto t = NumberParse::Int64(time);
  if (!t) {
    rw::Log::Error("GameData.SetLastPlayTime: not a time: \"" + time + "\"");
    return;
  }
  // Only a time later than the one in memory is kept: after "200", a call with "150" changes
  // nothing. Text that does not parse never gets this far.
  if (*t > NumberParse::Int64(lastPlayTimeString).value_or(0)) {
    lastPlayTimeString = time;
    Prefs::SetString(kLastPlayTime, time);
  }
}

std::string GameData::LastPlayTimeString() { return Prefs::GetString(kLastPlayTime, "0"); }

// --- check-in ---

bool GameData::HasChecked() {
  DateRecord r = ReadRecord(key_checkindata);
  if (!r.present) return false;
  if (r.IsToday()) return true;
  // A finished check-in stays checked on later days; with a total of 15, a count of 14 from
  // yesterday gives false and 15 gives true.
  return r.count >= checkTotalDays;
}

bool GameData::HasCheckedComplete() {
  DateRecord r = ReadRecord(key_checkindata);
  return r.present && r.count >= checkTotalDays;
}

int GameData::GetCheckCount() {
  DateRecord r = ReadRecord(key_checkindata);
  // A completed run reads as 0, like no record at all: 14 gives 14, but 15 gives 0.
  if (!r.present || r.count > checkTotalDays - 1) return 0;
  return r.count;
}

// With a total of 15, day 15 returns 1 and day 16 returns -1.
int GameData::AddReward(int activeday, bool /*isdouble*/) { return activeday > checkTotalDays ? -1 : 1; }

// The first check-in writes 1 and raises no event. On a later day the count goes up and the event
// is raised, so 14 becomes 15 and returns 1, while 15 becomes 16 and returns -1. A repeat on the
// same day only vibrates and returns 1.
int GameData::CheckedToday(bool /*isdouble*/) {
  DateRecord r = ReadRecord(key_checkindata);
  int result = 1;
  if (!r.present) {
    WriteToday(key_checkindata, 1);
  } else if (!r.IsToday()) {
    WriteToday(key_checkindata, NumberParse::Next(r.count));
    RaiseEvent(Events::Event_Check_Complete);
    // r still holds the count from before the write, so this steps up to the same number just
    // stored.
    result = AddReward(NumberParse::Next(r.count), false);
  }
  VibrationManager::Vibrate(100);
  return result;
}

int GameData::CheckedNextDay() {
  DateRecord r = ReadRecord(key_checkindata);
  // Needs today's check-in first; without it nothing is stored and no event is raised, yet the
  // result is still 1.
  if (!r.IsToday()) {
    VibrationManager::Vibrate(100);
    return 1;
  }
  // Marks the extra check-in as used today for HasCheckedNext(). The main count then rises under
  // today's date, so a 3 becomes 4 and tomorrow's CheckedToday() goes on from 4.
  WriteToday(key_checkednext, 1);
  WriteToday(key_checkindata, NumberParse::Next(r.count));
  RaiseEvent(Events::Event_Check_Complete);
  VibrationManager::Vibrate(100);
  return AddReward(NumberParse::Next(r.count), false);
}

bool GameData::HasCheckedNext() {
  DateRecord r = ReadRecord(key_checkednext);
  // The mark expires by itself when the local date changes.
  return r.IsToday() && r.count == 1;
}
