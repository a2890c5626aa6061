#include "platform/log/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <exception>
#include <map>
#include <mutex>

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
  LogState() {
    logger = spdlog::stderr_color_mt("runway");
    logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    logger->set_level(spdlog::level::info);
  }
};
LogState& State() {
  static LogState s;
  return s;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  if (s.console) {
    switch (level) {
      case LogLevel::Info: s.logger->info("{}", text); break;
      case LogLevel::Warning: s.logger->warn("{}", text); break;
      case LogLevel::Error: s.logger->error("{}", text); break;
      case LogLevel::Exception: s.logger->critical("{}", text); break;
    }
  }
  std::lock_guard lock(s.mutex);
  if (s.listeners.empty()) return;
  LogEntry e{level, std::string(text)};
  // Copy so a listener may remove itself.
  auto listeners = s.listeners;
  for (auto& [id, l] : listeners) l(e);
}

void Log::Info(std::string_view t) { Write(LogLevel::Info, t); }
void Log::Warning(std::string_view t) { Write(LogLevel::Warning, t); }
void Log::Error(std::string_view t) { Write(LogLevel::Error, t); }
void Log::Exception(std::string_view t) { Write(LogLevel::Exception, t); }
void Log::Exception(const std::exception& e) { Write(LogLevel::Exception, e.what()); }

int Log::AddListener(Listener listener) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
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

LogCapture::LogCapture() {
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
