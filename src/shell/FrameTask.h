#pragma once
#include <any>
#include <cstdint>
#include <functional>

#include "shell/TaskType.h"

struct FrameTask {
  int32_t taskId = 0;
  int32_t startFrame = 0;  // the frame at which it is next due
  int32_t deitaFrame = 0;  // its interval in frames
  std::function<void(const std::any&)> taskFunc;
  std::any args;
  TaskType type = TaskType::Once;
};
