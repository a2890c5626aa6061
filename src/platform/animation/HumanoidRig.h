#pragma once
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

namespace rw {

class Material;
class Mesh;

// A procedural humanoid of primitive meshes, built below its object when it awakes:
// Hips/Spine/Chest/Neck/Head, UpperArm/LowerArm/Hand and UpperLeg/LowerLeg/Foot (.L and
// .R), with slots "HairSlot" (head), "DressSlot" (hips) and "ShoeSlot.L/.R" (feet) for
// outfit meshes. The look is data: colours, hair, outfit, props. An Animator on the same
// object is re-bound to the new bones.
class HumanoidRig : public Behaviour {
 public:
  // Serialised.
  Color skinColor{0.96f, 0.8f, 0.69f, 1};
  Color hairColor{0.2f, 0.12f, 0.08f, 1};
  Color topColor{0.9f, 0.9f, 0.9f, 1};
  Color bottomColor{0.2f, 0.3f, 0.55f, 1};
  Color shoeColor{0.15f, 0.15f, 0.15f, 1};
  Color accentColor{1, 0.85f, 0.2f, 1};
  std::string hair = "short";     // short, long, bun, cap
  std::string outfit = "casual";  // casual (shirt, trousers), gown (long dress), suit (jacket)
  std::string prop = "none";      // none, camera (in the right hand, named "Camera")

  void Awake() override;
  // Builds the rig now if it has not been built (idempotent).
  void Build();

 private:
  std::shared_ptr<Material> Paint(Color c);
  bool built_ = false;
};

}  // namespace rw
