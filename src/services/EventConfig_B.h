#pragma once
#include "services/BaseEventConfig.h"

// A binding to one chosen frame of a clip.
class EventConfig_B : public BaseEventConfig {
 public:
  // keyFrame. Returns this, or null when the clip was not found.
  EventConfig_B* OnProcess(ClipEventCallback callback);
};
