#pragma once
#include <exception>
#include <string_view>

// The game's log calls, written to the platform log at the matching severity.
class Logger {
 public:
  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  static void LogException(const std::exception& e);
  static void LogException(const std::exception_ptr& e);
};
