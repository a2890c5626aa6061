#pragma once
#include <any>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/routines/Routine.h"
#include "shell/FrameTask.h"
#include "shell/TimeTask.h"

// The process-wide scheduler of callbacks that run after, or every, a number of frames
// or real seconds, polled once per frame by ProcessTasks on the routine runner. Also
// time stamps, a server-time offset and a network clock.
class TimeManager {
 public:
  using TaskFunc = std::function<void(const std::any&)>;
  // A local wall-clock reading (no zone attached), as the network clock reports it.
  using LocalTime = std::chrono::local_time<std::chrono::milliseconds>;

  TimeManager();
  ~TimeManager();
  TimeManager(const TimeManager&) = delete;
  TimeManager& operator=(const TimeManager&) = delete;

  // Each does nothing (id 0) before the scheduler exists.
  static void RunAfterFrame(int32_t frames, TaskFunc func, std::any args = {});
  static int32_t RunEveryFrame(int32_t frames, TaskFunc func, std::any args = {});
  static void RemoveFrameTask(int32_t taskId);
  static int32_t RunAfterTime(float seconds, TaskFunc func, std::any args = {});
  static int32_t RunEveryTime(float seconds, TaskFunc func, std::any args = {});
  static void RemoveTimeTask(int32_t taskId);

  static void SetServerTime(int32_t seconds);
  static int32_t GetServerTime();
  static std::string GetTimeStamp();
  static int64_t GetSecFromTimestamps(const std::string& milliseconds);
  static std::string GetTimeFromTimestamps(const std::string& seconds);

  // The per-frame pass over the current scheduler; never ends, and does nothing while
  // there is no scheduler.
  static rw::Routine ProcessTasks();
  void ProcessFrameTasks();
  void ProcessTimeTasks();

  // Reads the time page (setting "/timePage/address") over and over, until stopped.
  static rw::Routine CycleGetTime();
  // The time a reply body gives: two leading characters, then decimal milliseconds
  // since the epoch; none when the body is not such a time stamp.
  static std::optional<LocalTime> ReadTimeReply(std::string_view body);

  static inline TimeManager* instance = nullptr;
  static inline int32_t timeTaskId = 1000;
  static inline int32_t frameTaskId = 10000;
  static inline int32_t serverTime = 0;
  static inline float lastUpdateTime = 0;
  static inline LocalTime NetCurTime{};
  static inline bool IsGetTimeSucess = false;

  std::vector<std::shared_ptr<FrameTask>> frameTaskPool;
  std::vector<std::shared_ptr<TimeTask>> timeTaskPool;

 private:
  static int32_t AddFrameTask(int32_t frames, TaskFunc func, std::any args, TaskType type);
  static int32_t AddTimeTask(float seconds, float interval, TaskFunc func, std::any args, TaskType type);
};
