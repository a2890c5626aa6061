#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

// The wall clock of the ads and analytics records. Tests set it to walk across days.
class GameClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  struct Date {
    int year, month, day;
    bool operator==(const Date&) const = default;
  };

  static TimePoint Now();
  static int64_t UnixSeconds();
  static Date LocalToday();
  // The short form of today's UTC date, "M/d/yyyy".
  static std::string UtcShortDate();

  static void Set(std::function<TimePoint()> now);
  static void Reset();
};
