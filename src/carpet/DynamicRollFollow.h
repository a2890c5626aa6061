#pragma once
#include "carpet/DynamicRollVerticles.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

// Keeps this object ahead of `Target` by the roll's end-to-end length along world z.
class DynamicRollFollow : public rw::Behaviour {
 public:
  rw::Ref<rw::Transform> Target;
  rw::Vector3 Offset;
  rw::Ref<DynamicRollVerticles> Verticles;

  void Update() override;
};
