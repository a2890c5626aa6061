#pragma once
#include "services/BaseEventConfig.h"

// Bindings to the start and the end of a clip.
class EventConfig_A : public BaseEventConfig {
 public:
  // Frame 0. Returns this, or null when the clip was not found.
  EventConfig_A* OnStart(ClipEventCallback callback);
  // The clip's last frame (totalFrames).
  EventConfig_A* OnCompleted(ClipEventCallback callback);
};
