#pragma once
#include <map>
#include <memory>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "services/ClipEventCallback.h"

// Everything bound for one (animator, clip) pair.
class EventInfo {
 public:
  rw::Ref<rw::Animator> animator;
  std::shared_ptr<rw::AnimationClip> animationClip;
  int totalFrames = 0;
  // Callbacks by frame, called in order of registration.
  std::map<int, std::vector<ClipEventCallback>> frameCallBackPairs;
  // The clip event carrying "AnimatorEventCallBack" for each bound frame.
  std::map<int, rw::AnimationEvent> frameEventPairs;
};
