#pragma once
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"

class EventHandler;

// Added to an animator's object by EventExtension; receives the "AnimatorEventCallBack"
// clip events and runs the callbacks bound to that animator, clip and frame.
class CallbackListener : public rw::Behaviour {
 public:
  rw::Ref<rw::Animator> animator;
  EventHandler* eventHandler = nullptr;

  void Awake() override;
  // The animator's bindings go with it.
  void OnDestroy() override;
  void AnimatorEventCallBack(const rw::AnimationEvent& e);
};
