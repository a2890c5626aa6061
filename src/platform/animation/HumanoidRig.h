#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"

namespace rw {

class Mesh;

// A procedural humanoid built below its object when it awakes: the bones
// Hips/Spine/Chest/Neck/Head, UpperArm/LowerArm/Hand and UpperLeg/LowerLeg/Foot (.L and
// .R), with slots "HairSlot" (head), "DressSlot" (hips) and "ShoeSlot.L/.R" (feet), and
// one smooth skinned body ("Skin") over them: torso, limbs, face, hair, clothes and a
// prop, coloured per vertex. The look is data. Garments (RigGarment) are extra skinned
// meshes on the same bones. An Animator on the same object is re-bound to the new bones.
// Depends on the skinned renderer and the mesh builder; does not animate.
class HumanoidRig : public Behaviour {
 public:
  // Serialised.
  Color skinColor{0.96f, 0.8f, 0.69f, 1};
  Color hairColor{0.2f, 0.12f, 0.08f, 1};
  Color topColor{0.9f, 0.9f, 0.9f, 1};
  Color bottomColor{0.2f, 0.3f, 0.55f, 1};
  Color shoeColor{0.15f, 0.15f, 0.15f, 1};
  Color accentColor{1, 0.85f, 0.2f, 1};
  std::string hair = "short";     // short, long, bun, cap, ponytail
  // casual (shirt, trousers), gown (long dress), skirt (top and flared skirt), suit (jacket)
  std::string outfit = "casual";
  // none, camera (in the right hand, named "Camera", with a press badge), heart or boo
  // (a placard on a stick in the right hand)
  std::string prop = "none";

  void Awake() override;
  // Builds the rig now if it has not been built (idempotent).
  void Build();
  // The bones in the order of the body's bind poses (empty before Build).
  std::vector<Transform*> bones() const;
  // A garment fitted to this rig, in the space of its root: "gown", "heels", "tiara",
  // "crown"; null (with one log line) for another name.
  std::shared_ptr<Mesh> GarmentMesh(const std::string& shape, Color color, Color accent);

 private:
  // The body, or its coarse stand-in: half the segments and rings, no face.
  std::shared_ptr<Mesh> BodyMesh(bool coarse);
  int Bone(const std::string& name) const;

  bool built_ = false;
  std::vector<Ref<Transform>> bones_;
  std::vector<std::string> boneNames_;
};

}  // namespace rw
