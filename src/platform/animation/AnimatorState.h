#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorStateTransition.h"

namespace rw {

struct AnimatorState {
  std::string name;
  int nameHash = 0;
  std::string tag;
  std::shared_ptr<AnimationClip> motion;  // may be empty: the state holds the default pose
  float speed = 1;
  std::vector<AnimatorStateTransition> transitions;
};

}  // namespace rw
