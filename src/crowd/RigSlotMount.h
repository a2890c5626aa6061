#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"

namespace rw {
class HumanoidRig;
}

// Puts an object onto a bone of a procedural rig ("HairSlot", "DressSlot", "ShoeSlot.L",
// a reporter's "Camera"), keeping its local placement: outfit pieces and flash points.
// The rig builds its bones when it awakes, so a prefab cannot place them there
// directly. A piece with a `twin` (the second shoe of a pair) shows and reveals exactly
// as far as its twin does, so the outfit switcher handles the pair through one mesh.
class RigSlotMount : public rw::Behaviour {
 public:
  rw::Ref<rw::HumanoidRig> rig;
  std::string slot;
  rw::Ref<rw::MeshRenderer> twin;

  void Awake() override;
  void LateUpdate() override;
};
