#pragma once
#include "platform/animation/Animator.h"
#include "platform/core/Ref.h"
#include "shell/BaseEvent.h"

// Base of the star, the reporters and the star-like followers: finds its animator.
class PlayerBase : public BaseEvent {
 public:
  rw::Ref<rw::Animator> PAnimator;

  void Awake() override;
};
