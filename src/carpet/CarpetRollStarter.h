#pragma once
#include <cstdint>

#include "carpet/DynamicRollVerticles.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "runway/PlayerController.h"

// Lays a rolled carpet at the head of the runway: winds `Roll` up to `WoundBones` bones
// while the level waits, holds it, and unrolls it ahead of the star once her level has
// started (the level start arms the star's steering).
class CarpetRollStarter : public rw::Behaviour {
 public:
  rw::Ref<DynamicRollVerticles> Roll;
  int32_t WoundBones = 40;

  bool wound() const { return wound_; }
  bool unrolling() const { return unrolling_; }

  void Start() override;
  void Update() override;

 private:
  bool LevelStarted();
  rw::Ref<PlayerController> star_;
  bool wound_ = false;
  bool unrolling_ = false;
};
