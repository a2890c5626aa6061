/*
 * Reports app starts, daily totals and loading times, and keeps the active-day and play-time
 * records in Prefs. The constructor drives it: it fills the service list, sends the start-up
 * events, updates the day record and starts the minute counter. The stored date decides whether
 * the daily summary is still due, so reading and updating it must stay in that order. OnLoadSucess
 * later measures from the time the constructor noted.
 */
#include "analytics/GameAnalytics.h"

#include "analytics/AnalyticsManager.h"
#include "analytics/GameClock.h"
#include "platform/device/Device.h"
#include "platform/storage/Prefs.h"
#include "platform/time/Time.h"
#include "shell/IEnumeratorTool.h"
#include "toolkit/NumberParse.h"
#include "toolkit/StringHelper.h"

using namespace rw;

namespace Vsdk::Analytics {

namespace {
constexpr const char* kActiveDays = "activedays";
constexpr const char* kPlayTime = "totalplaytime";

struct DayRecord {
  GameClock::Date date;
  int count;
};
// The "activedays" record; none when absent or not four parts.
std::optional<DayRecord> ReadActiveDays() {
  if (!Prefs::HasKey(kActiveDays)) return std::nullopt;
  auto parts = StringHelper::Split(Prefs::GetString(kActiveDays, ""), '-');
  if (parts.size() != 4) return std::nullopt;
  // The parts are year, month, day and count. A part that is not a number reads as 0, so the
  // record still counts as present.
  int v[4];
  for (int i = 0; i < 4; ++i) v[i] = NumberParse::Int32(parts[i]).value_or(0);
  return DayRecord{{v[0], v[1], v[2]}, v[3]};
}

void StoreActiveDays(int count) {
  GameClock::Date t = GameClock::LocalToday();
  Prefs::SetString(kActiveDays, std::to_string(t.year) + "-" + std::to_string(t.month) + "-" +
                                          std::to_string(t.day) + "-" + std::to_string(count));
}

int64_t PlayMinutes() { return NumberParse::Int64(Prefs::GetString(kPlayTime, "0")).value_or(0); }

std::string NetworkType() {
  switch (Device::internetReachability()) {
    case NetworkReachability::NotReachable: return "3";
    case NetworkReachability::ViaCarrierDataNetwork: return "2";
    case NetworkReachability::ViaLocalAreaNetwork: return "1";
  }
  // Reached only for a value outside the three cases.
  return "-1";
}
}  // namespace

GameAnalytics::GameAnalytics() {
  // Must come first, as events sent to an empty service list are lost.
  AnalyticsManager::OnInit();
  initTime = Time::realtimeSinceStartup();
  // Has to precede AddActiveDay, which stamps today's date and would make HasSend true before the
  // summary went out. The summary therefore carries the day count from before this start: on a
  // first run it reports 0 active days, while App_start below reports 1.
  SendEvent();
  AddActiveDay();
  IEnumeratorTool::StartRoutine(AddTime());
  AnalyticsManager::Event("App_start", std::to_string(ActiveDay()));
}

void GameAnalytics::SendEvent() {
  std::string type = NetworkType();
  AnalyticsDict map{{"network", type}};
  AnalyticsManager::Event("network", map);
  // The network event goes out at every start, the rest only while the record does not carry
  // today's date.
  if (HasSend()) return;

  totalPlayInterCount = Prefs::GetInt("totalPlayInterCount", 0);
  totalPlayRewardCount = Prefs::GetInt("totalPlayRewardCount", 0);
  // Minutes, active days, level, interstitial count and reward count, joined by "#"; with nothing
  // stored this is "0#0#1#0#0".
  std::string label = std::to_string(PlayMinutes()) + "#" + std::to_string(ActiveDay()) + "#" +
                      std::to_string(Prefs::GetInt("level", 1)) + "#" + std::to_string(totalPlayInterCount) +
                      "#" + std::to_string(totalPlayRewardCount);
  AnalyticsManager::Event("total_time", label);
  map["network2"] = type;
  AnalyticsManager::Event("network2", map);
}

void GameAnalytics::AddActiveDay() {
  if (!Prefs::HasKey(kActiveDays)) return StoreActiveDays(1);
  auto record = ReadActiveDays();
  if (!record) return;  // a damaged record is left as it is
  // A second start on the same day leaves the count alone. Any other date moves it on, so gaps
  // between days do not reset it.
  if (record->date == GameClock::LocalToday()) return;
  StoreActiveDays(NumberParse::Next(record->count));
}

int GameAnalytics::ActiveDay() {
  auto record = ReadActiveDays();
  return record ? record->count : 0;
}

bool GameAnalytics::HasSend() {
  auto record = ReadActiveDays();
  return record && record->date == GameClock::LocalToday();
}

Routine GameAnalytics::AddTime() {
  for (;;) {
    // Waiting comes before the first write, so a session shorter than a minute adds nothing.
    co_await WaitForSeconds(60);
    Prefs::SetString(kPlayTime, std::to_string(NumberParse::Next(PlayMinutes())));
  }
}

void GameAnalytics::OnLoadSucess() {
  int active = ActiveDay();
  AnalyticsManager::Event("Loading_success", std::to_string(active));
  // Whole milliseconds, the fraction cut off: 1.25 seconds gives 1250, and with 4 active days the
  // combined field reads "4#1250".
  int ms = static_cast<int>((Time::realtimeSinceStartup() - initTime) * 1000.0f);
  AnalyticsManager::Event("Loading_time", AnalyticsDict{{"Loading_time", std::to_string(ms)},
                                                        {"Loading_time_1", std::to_string(active) + "#" + std::to_string(ms)}});
}

}  // namespace Vsdk::Analytics
