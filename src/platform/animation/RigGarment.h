#pragma once
#include <string>

#include "platform/animation/HumanoidRig.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace rw {

// A garment fitted to a rig when it awakes: the named shape of HumanoidRig::GarmentMesh
// goes into the SkinnedMeshRenderer on this object (added if missing, material as
// authored), bound to the rig's bones, so it bends with the body. Mesh-space y runs from
// the floor up, which is what a height reveal of the garment's material works on.
class RigGarment : public Behaviour {
 public:
  Ref<HumanoidRig> rig;
  std::string shape;
  Color color{1, 1, 1, 1};
  Color accent{1, 0.85f, 0.3f, 1};

  void Awake() override;
};

}  // namespace rw
