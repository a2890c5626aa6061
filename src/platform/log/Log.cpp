/*
 * Sends every entry through Log::Write, which holds one lock while it counts repeated warnings,
 * prints to stderr and calls the listeners. The logger, the listeners and the counts live in a
 * single LogState, built on first use. LogCapture is itself a listener: it registers on
 * construction, stores what it is given and unregisters on destruction.
 */
#include "platform/log/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <exception>
#include <map>
#include <mutex>
#include <unordered_map>

namespace rw {

namespace {
struct LogState {
  // Entries may come from other threads (ads SDK callbacks); listeners are called one
  // at a time. Recursive, so a listener may itself log.
  std::recursive_mutex mutex;
  std::shared_ptr<spdlog::logger> logger;
  std::map<int, Log::Listener> listeners;
  int nextId = 1;
  bool console = true;
  // Warning text -> times said. Bounded: past the bound a new text is said every time.
  std::unordered_map<std::string, int> warningsSaid;
  static constexpr size_t kMaxRemembered = 4096;
  LogState() {
    logger = spdlog::stderr_color_mt("runway");
    logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    const char* debug = std::getenv("RUNWAY_LOG_DEBUG");
    logger->set_level(debug && std::string_view(debug) == "1" ? spdlog::level::debug : spdlog::level::info);
  }
  // Returns how often this text has been said, this time included: 1, then 2, then 3. Once 4096
  // texts are remembered, a new one is not stored and gets 1 each time, so the console keeps
  // printing it.
  int CountWarning(std::string_view text) {
    auto it = warningsSaid.find(std::string(text));
    if (it != warningsSaid.end()) return ++it->second;
    if (warningsSaid.size() < kMaxRemembered) warningsSaid.emplace(text, 1);
    return 1;
  }
};
// A function-local static is initialised once even with several threads, and is ready for code
// that logs during static initialisation.
LogState& State() {
  static LogState s;
  return s;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Other levels keep a count of 1, so repeats of them are printed.
  const int count = level == LogLevel::Warning ? s.CountWarning(text) : 1;
  if (s.console && count == 1) {
    switch (level) {
      // The text goes in as an argument, not as the format, so braces in it are printed as they
      // stand.
      case LogLevel::Debug: s.logger->debug("{}", text); break;
      case LogLevel::Info: s.logger->info("{}", text); break;
      case LogLevel::Warning: s.logger->warn("{}", text); break;
      case LogLevel::Error: s.logger->error("{}", text); break;
      case LogLevel::Exception: s.logger->critical("{}", text); break;
    }
  }
  if (s.listeners.empty()) return;
  LogEntry e{level, std::string(text), count};
  // Copy so a listener may remove itself.
  auto listeners = s.listeners;
  // The lock is still held, which keeps listeners to one at a time. A listener added or removed
  // during this loop takes effect from the next entry, as the loop walks the copy.
  for (auto& [id, l] : listeners) l(e);
}

void Log::Debug(std::string_view t) { Write(LogLevel::Debug, t); }
void Log::Info(std::string_view t) { Write(LogLevel::Info, t); }
void Log::Warning(std::string_view t) { Write(LogLevel::Warning, t); }
void Log::Error(std::string_view t) { Write(LogLevel::Error, t); }
void Log::Exception(std::string_view t) { Write(LogLevel::Exception, t); }
void Log::Exception(const std::exception& e) { Write(LogLevel::Exception, e.what()); }

int Log::AddListener(Listener listener) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Ids only count up, so an old id cannot remove a newer listener.
  int id = s.nextId++;
  s.listeners.emplace(id, std::move(listener));
  return id;
}

void Log::RemoveListener(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.listeners.erase(id);
}
void Log::SetConsoleEnabled(bool enabled) { State().console = enabled; }
void Log::SetDebugConsole(bool enabled) {
  State().logger->set_level(enabled ? spdlog::level::debug : spdlog::level::info);
}

LogCapture::LogCapture() {
  // The listener holds this, which is why the class cannot be copied.
  id_ = Log::AddListener([this](const LogEntry& e) { entries_.push_back(e); });
}
LogCapture::~LogCapture() { Log::RemoveListener(id_); }

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (auto& e : entries_) n += e.level == level;
  return n;
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
  int n = 0;
  for (auto& e : entries_) n += e.level == level && e.text.find(fragment) != std::string::npos;
  return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
  for (auto& e : entries_)
    if (e.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace rw
