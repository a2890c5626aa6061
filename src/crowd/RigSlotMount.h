#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace rw {
class HumanoidRig;
}

// Puts an object onto a bone of a procedural rig ("HairSlot", "DressSlot", "ShoeSlot.L",
// a reporter's "Hand.R"), keeping its local placement: flash points and props. The rig
// builds its bones when it awakes, so a prefab cannot place them there directly.
class RigSlotMount : public rw::Behaviour {
 public:
  rw::Ref<rw::HumanoidRig> rig;
  std::string slot;

  void Awake() override;
};
