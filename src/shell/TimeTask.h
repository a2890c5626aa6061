#pragma once
#include <any>
#include <cstdint>
#include <functional>

#include "shell/TaskType.h"

struct TimeTask {
  int32_t taskId = 0;
  float startTime = 0;  // real seconds since start-up at which it is next due
  float deltaTime = 0;  // its interval, 0 for a one-shot task
  std::function<void(const std::any&)> taskFunc;
  std::any args;
  TaskType type = TaskType::Once;
};
