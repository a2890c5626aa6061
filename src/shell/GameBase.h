#pragma once
#include "platform/core/Behaviour.h"

// Base of the game's behaviours. The life-cycle hooks are the platform's (all empty);
// this adds the instance id under the game's name for it.
class GameBase : public rw::Behaviour {
 public:
  int InstanceId() const { return GetInstanceID(); }
};
