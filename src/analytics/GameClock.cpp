/*
 * Serves the current time from a replaceable source: a function given to Set supplies every
 * reading, otherwise the system clock does. Seconds and both calendar dates come from Now(), so
 * one replacement moves them together.
 */
#include "analytics/GameClock.h"

#include <ctime>

namespace {
std::function<GameClock::TimePoint()> gNow;
}

GameClock::TimePoint GameClock::Now() { return gNow ? gNow() : std::chrono::system_clock::now(); }

int64_t GameClock::UnixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
}

GameClock::Date GameClock::LocalToday() {
  std::time_t t = std::chrono::system_clock::to_time_t(Now());
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

std::string GameClock::UtcShortDate() {
  std::time_t t = std::chrono::system_clock::to_time_t(Now());
  std::tm tm{};
  gmtime_r(&t, &tm);
  return std::to_string(tm.tm_mon + 1) + "/" + std::to_string(tm.tm_mday) + "/" + std::to_string(tm.tm_year + 1900);
}

void GameClock::Set(std::function<TimePoint()> now) { gNow = std::move(now); }
void GameClock::Reset() { gNow = nullptr; }
