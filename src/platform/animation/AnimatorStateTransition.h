#pragma once
#include <string>
#include <vector>

#include "platform/animation/AnimatorCondition.h"

namespace rw {

// Leaves a state (or any state) when every condition holds and, with an exit time, once
// the state's normalised time passes `exitTime`; cross-fades over `duration` seconds.
struct AnimatorStateTransition {
  std::string destination;
  int destinationIndex = -1;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  float duration = 0.1f;
  // For transitions from any state: may it restart the state already playing?
  bool canTransitionToSelf = false;
};

}  // namespace rw
