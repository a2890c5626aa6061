/*
 * Turns moments in a level into named analytics events and hands them to AnalyticsManager. Each
 * event starts from LevelMap; plain ones go out through SendLevelEvent, while the win and
 * end-animation events add a field of their own first. SendStart and SendWin share levelStartTime,
 * so a start has to come before the win it is measured against.
 */
#include "analytics/GameAllAnalytics.h"

#include <charconv>

#include "analytics/AnalyticsManager.h"
#include "data/GameData.h"
#include "platform/time/Time.h"

using namespace rw;
using Vsdk::Analytics::AnalyticsManager;

namespace {
// Reads the level at the moment of sending, so an event must go out before GameData::level moves
// on.
AnalyticsDict LevelMap() { return {{"level_id", std::to_string(GameData::level)}}; }

// The shortest text that reads back as the same float ("35.5").
std::string FloatText(float v) {
  // The shortest form of a float fits easily in 32 characters; std::to_string is the fallback if
  // the conversion fails.
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}
}  // namespace

void GameAllAnalytics::SendLevelEvent(const std::string& name) { AnalyticsManager::Event(name, LevelMap()); }

void GameAllAnalytics::SendStart() {
  levelStartTime = Time::realtimeSinceStartup();
  SendLevelEvent("level_start");
}

void GameAllAnalytics::SendWin() {
  AnalyticsDict map = LevelMap();
  // Started at 12.5 and won at 48, this gives "35.5". Without an earlier SendStart the start is 0,
  // so the time counts from app start.
  map["level_time"] = FloatText(Time::realtimeSinceStartup() - levelStartTime);
  AnalyticsManager::Event("level_victor", map);
}

void GameAllAnalytics::SendLose() { SendLevelEvent("level_fail"); }
// Leaves levelStartTime alone, so a later win still counts from the original start.
void GameAllAnalytics::SendReset() { SendLevelEvent("level_resurgence"); }

void GameAllAnalytics::SendQuestion(int count, int result) {
  if (count < 1 || count > 5) return;
  // Count 3 with result 2 gives "question3_B".
  SendLevelEvent("question" + std::to_string(count) + (result == 1 ? "_A" : "_B"));
}

void GameAllAnalytics::SendQuestion1_A() { SendQuestion(1, 1); }
void GameAllAnalytics::SendQuestion1_B() { SendQuestion(1, 2); }
void GameAllAnalytics::SendQuestion2_A() { SendQuestion(2, 1); }
void GameAllAnalytics::SendQuestion2_B() { SendQuestion(2, 2); }
void GameAllAnalytics::SendQuestion3_A() { SendQuestion(3, 1); }
void GameAllAnalytics::SendQuestion3_B() { SendQuestion(3, 2); }
void GameAllAnalytics::SendQuestion4_A() { SendQuestion(4, 1); }
void GameAllAnalytics::SendQuestion4_B() { SendQuestion(4, 2); }
void GameAllAnalytics::SendQuestion5_A() { SendQuestion(5, 1); }
void GameAllAnalytics::SendQuestion5_B() { SendQuestion(5, 2); }
void GameAllAnalytics::SendGameSign() { SendLevelEvent("game_autograph_start"); }
void GameAllAnalytics::SendGameSignEnd() { SendLevelEvent("game_autograph_end"); }

void GameAllAnalytics::SendEndAni(const std::string& sceneName) {
  AnalyticsDict map = LevelMap();
  map["anima_name"] = sceneName;
  AnalyticsManager::Event("end_anima", map);
}
