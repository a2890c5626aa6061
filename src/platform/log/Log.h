// Log: one line per event at info, warning, error or exception level, to the console
// through spdlog and to listeners (the run report's counts, test captures).
// Depends on: spdlog.
// Does not: write files, filter repeated lines, or format values.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

// debug: traces a developer turns on; info: what a run does; warning: wrong but
// handled; error: a feature lost.
enum class LogLevel { Debug, Info, Warning, Error, Exception };

const char* LogLevelName(LogLevel level);

struct LogEntry {
  LogLevel level;
  std::string text;
  // For a warning, how many times this run has said this exact text, this one included.
  int count = 1;
};

// The platform log: spdlog underneath, plus listeners that see every entry (the run
// report's counter, test captures). The console shows a repeated identical warning only
// the first time; listeners see every one with its count. Debug entries reach the console
// only when turned on (SetDebugConsole, or RUNWAY_LOG_DEBUG=1 in the environment).
class Log {
 public:
  static void Debug(std::string_view text);
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Exception(std::string_view text);
  static void Exception(const std::exception& e);
  /// Thread-safe; listeners run on the calling thread, one at a time, and may log.
  static void Write(LogLevel level, std::string_view text);

  using Listener = std::function<void(const LogEntry&)>;
  /// Returns an id for RemoveListener; the listener sees every entry, console on or off.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
  // Silences the console (tests keep their output readable; listeners still run).
  static void SetConsoleEnabled(bool enabled);
  static void SetDebugConsole(bool enabled);
};

// Collects entries while alive; tests use it to assert on log lines.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& entries() const { return entries_; }
  int Count(LogLevel level) const;
  // Entries of that level whose text contains the fragment.
  int Count(LogLevel level, std::string_view fragment) const;
  bool Contains(std::string_view fragment) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
  int id_;
};

}  // namespace rw
