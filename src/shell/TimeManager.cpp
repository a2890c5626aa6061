#include "shell/TimeManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <exception>
#include <optional>

#include "platform/log/Log.h"
#include "platform/net/Http.h"
#include "platform/time/Time.h"
#include "shell/Logger.h"
#include "toolkit/GameSettings.h"
#include "toolkit/NumberParse.h"

using namespace rw;

namespace {

// One pass over a pool. Tasks added by callbacks are visited in the same pass (the
// size is read again each step); a task removed by a callback shifts the pool.
template <class Task, class Now, class Due, class Reschedule>
void RunPool(std::vector<std::shared_ptr<Task>>& pool, Now now, Due due, Reschedule reschedule) {
  if (pool.empty()) return;
  std::vector<std::shared_ptr<Task>> done;
  std::vector<std::exception_ptr> errors;
  for (size_t i = 0; i < pool.size(); ++i) {
    std::shared_ptr<Task> task = pool[i];  // kept alive while its callback runs
    if (now < due(*task)) continue;
    if (task->type == TaskType::Loop)
      reschedule(*task, now);
    else
      done.push_back(task);
    if (!task->taskFunc) continue;
    try {
      task->taskFunc(task->args);
    } catch (...) {
      errors.push_back(std::current_exception());
    }
  }
  for (const auto& t : done) std::erase(pool, t);
  for (const auto& e : errors) Logger::LogException(e);
}

template <class Task>
void RemoveById(std::vector<std::shared_ptr<Task>>& pool, int32_t id) {
  for (size_t i = pool.size(); i-- > 0;)
    if (pool[i]->taskId == id) pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
}

float RealNow() { return Time::realtimeSinceStartup(); }

// a + b held to the 32-bit range instead of wrapping (undefined for signed values).
int32_t SaturatingAdd(int32_t a, int64_t b) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
}

// Time stamps from outside are taken only within the calendar years 1 to 9999, which
// keeps every conversion to milliseconds and every date within range.
constexpr int64_t kMinSeconds = -62135596800;  // 0001-01-01 00:00:00
constexpr int64_t kMaxSeconds = 253402300799;  // 9999-12-31 23:59:59
bool SecondsInRange(int64_t s) { return s >= kMinSeconds && s <= kMaxSeconds; }
bool MillisecondsInRange(int64_t ms) { return ms >= kMinSeconds * 1000 && ms <= kMaxSeconds * 1000 + 999; }

// Seconds to add to UTC for the local wall-clock reading at moment t.
int64_t UtcOffsetSeconds(std::chrono::system_clock::time_point t) {
  std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  return tm.tm_gmtoff;
}

// Milliseconds from 1970-01-01 00:00 to t's local wall-clock reading, both taken as
// plain calendar times (no zone conversion); fractions kept.
double LocalWallMilliseconds(std::chrono::system_clock::time_point t) {
  double utcMs = std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
  return utcMs + static_cast<double>(UtcOffsetSeconds(t)) * 1000.0;
}

}  // namespace

TimeManager::TimeManager() { instance = this; }

TimeManager::~TimeManager() {
  if (instance == this) instance = nullptr;
}

int32_t TimeManager::AddFrameTask(int32_t frames, TaskFunc func, std::any args, TaskType type) {
  if (!instance) return 0;
  auto t = std::make_shared<FrameTask>();
  t->taskId = ++frameTaskId;
  t->startFrame = SaturatingAdd(Time::frameCount(), frames);
  t->deitaFrame = frames;
  t->taskFunc = std::move(func);
  t->args = std::move(args);
  t->type = type;
  instance->frameTaskPool.push_back(t);
  return t->taskId;
}

int32_t TimeManager::AddTimeTask(float seconds, float interval, TaskFunc func, std::any args, TaskType type) {
  if (!instance) return 0;
  auto t = std::make_shared<TimeTask>();
  t->taskId = ++timeTaskId;
  t->startTime = RealNow() + seconds;
  t->deltaTime = interval;
  t->taskFunc = std::move(func);
  t->args = std::move(args);
  t->type = type;
  instance->timeTaskPool.push_back(t);
  return t->taskId;
}

void TimeManager::RunAfterFrame(int32_t frames, TaskFunc func, std::any args) {
  AddFrameTask(frames, std::move(func), std::move(args), TaskType::Once);
}

int32_t TimeManager::RunEveryFrame(int32_t frames, TaskFunc func, std::any args) {
  return AddFrameTask(frames, std::move(func), std::move(args), TaskType::Loop);
}

void TimeManager::RemoveFrameTask(int32_t taskId) {
  if (instance) RemoveById(instance->frameTaskPool, taskId);
}

int32_t TimeManager::RunAfterTime(float seconds, TaskFunc func, std::any args) {
  return AddTimeTask(seconds, 0, std::move(func), std::move(args), TaskType::Once);
}

int32_t TimeManager::RunEveryTime(float seconds, TaskFunc func, std::any args) {
  return AddTimeTask(seconds, seconds, std::move(func), std::move(args), TaskType::Loop);
}

void TimeManager::RemoveTimeTask(int32_t taskId) {
  if (instance) RemoveById(instance->timeTaskPool, taskId);
}

Routine TimeManager::ProcessTasks() {
  for (;;) {
    if (instance) instance->ProcessFrameTasks();
    if (instance) instance->ProcessTimeTasks();
    co_await NextFrame();
  }
}

void TimeManager::ProcessFrameTasks() {
  RunPool(
      frameTaskPool, Time::frameCount(), [](const FrameTask& t) { return t.startFrame; },
      [](FrameTask& t, int32_t now) { t.startFrame = SaturatingAdd(now, t.deitaFrame); });
}

void TimeManager::ProcessTimeTasks() {
  RunPool(
      timeTaskPool, RealNow(), [](const TimeTask& t) { return t.startTime; },
      [](TimeTask& t, float now) { t.startTime = now + t.deltaTime; });
}

void TimeManager::SetServerTime(int32_t seconds) {
  serverTime = seconds;
  lastUpdateTime = RealNow();
}

int32_t TimeManager::GetServerTime() {
  // nearbyint rounds halves to even in the default rounding mode. The server's seconds
  // come from outside: the sum is held to the 32-bit range rather than wrapping.
  return SaturatingAdd(serverTime, static_cast<int64_t>(std::nearbyint(double(RealNow()) - lastUpdateTime)));
}

std::string TimeManager::GetTimeStamp() {
  double ms = LocalWallMilliseconds(std::chrono::system_clock::now());
  return std::to_string(static_cast<int64_t>(std::nearbyint(ms)));
}

int64_t TimeManager::GetSecFromTimestamps(const std::string& milliseconds) {
  auto ms = NumberParse::Int64(milliseconds);
  if (!ms) {
    Log::Error("TimeManager.GetSecFromTimestamps: not a number of milliseconds: \"" + milliseconds +
               "\"");
    return 0;
  }
  double nowMs = LocalWallMilliseconds(std::chrono::system_clock::now());
  return static_cast<int64_t>(std::trunc((nowMs - static_cast<double>(*ms)) / 1000.0));
}

namespace {
// The epoch as a local wall-clock reading (its zone offset taken at the epoch), plus ms.
TimeManager::LocalTime EpochLocalPlus(int64_t ms) {
  using namespace std::chrono;
  int64_t offset = UtcOffsetSeconds(system_clock::time_point{});
  return TimeManager::LocalTime{milliseconds(offset * 1000 + ms)};
}
}  // namespace

std::string TimeManager::GetTimeFromTimestamps(const std::string& seconds) {
  auto s = NumberParse::Int64(seconds);
  if (!s || !SecondsInRange(*s)) {
    Log::Error("TimeManager.GetTimeFromTimestamps: not a number of seconds within the years 1 to 9999: \"" +
               seconds + "\"");
    return "";
  }
  LocalTime t = EpochLocalPlus(*s * 1000);
  std::time_t wall = std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
  std::tm tm{};
  if (!gmtime_r(&wall, &tm)) return "";  // already a wall-clock reading: no further zone conversion
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y/%m/%d %H:%M:%S", &tm);
  return buf;
}

std::optional<TimeManager::LocalTime> TimeManager::ReadTimeReply(std::string_view body) {
  if (body.size() <= 2) return std::nullopt;
  // Years 1 to 9999 only: far larger stamps would overflow once the zone offset is added.
  auto ms = NumberParse::Int64(body.substr(2));
  if (!ms || !MillisecondsInRange(*ms)) return std::nullopt;
  return EpochLocalPlus(*ms);
}

Routine TimeManager::CycleGetTime() {
  const std::string address = GameSettings::GetString("/timePage/address");
  if (address.empty()) {
    Log::Error("TimeManager: no time page address (setting /timePage/address); network clock not started");
    co_return;
  }
  bool reportedBadReply = false;  // one line per run of bad replies, not one per request
  for (;;) {
    auto request = Http::Get(address);
    co_await Wait(request);
    std::optional<LocalTime> read;
    if (request->ok()) read = ReadTimeReply(request->body);
    if (read) {
      NetCurTime = *read;
      IsGetTimeSucess = true;
      reportedBadReply = false;
      continue;
    }
    if (request->ok() && !reportedBadReply) {
      Log::Error("TimeManager: the time page's reply is not a time stamp (" +
                 std::to_string(request->body.size()) + " bytes)");
      reportedBadReply = true;
    }
    using namespace std::chrono;
    auto now = system_clock::now();
    NetCurTime = LocalTime{duration_cast<milliseconds>(now.time_since_epoch()) +
                           seconds(UtcOffsetSeconds(now))};
    IsGetTimeSucess = false;
  }
}
