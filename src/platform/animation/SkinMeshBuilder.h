#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Mesh.h"

namespace rw {

class Transform;

// Builds vertex-coloured skinned meshes for a rig from soft shapes: tubes of elliptic
// rings (a limb or a torso, each ring with its own bone weights, so joints bend
// smoothly) and ellipsoids (heads, hands, hair). Positions are in the space of the rig's
// root at bind time. Depends on meshes and transforms; does not draw or own bones.
class SkinMeshBuilder {
 public:
  struct Ring {
    Vector3 centre;
    float rx, rz;  // half widths across (x) and front to back (z)
    BoneWeight weight;
    Color color;
    // Cloth over both legs (a skirt): towards the left and right edges the weight moves
    // to these (the legs' bones), so the hem swings with the strides.
    const BoneWeight* left = nullptr;
    const BoneWeight* right = nullptr;
  };

  // `bones` in the order the weights refer to; `root` is the space of the positions.
  SkinMeshBuilder(Transform* root, std::vector<Transform*> bones);

  // One bone, or a blend that gives bone `b` the share `t` (0..1) of bone `a`'s place.
  static BoneWeight One(int bone);
  static BoneWeight Blend(int a, int b, float t);
  // `a` scaled by 1 - t together with `b` scaled by t (each of at most two bones).
  static BoneWeight Mix(const BoneWeight& a, const BoneWeight& b, float t);

  // A closed tube through the rings in order, with `segments` vertices per ring.
  void Tube(const std::vector<Ring>& rings, int segments = 14);
  // An ellipsoid turned by `rotation`.
  void Ellipsoid(Vector3 centre, Vector3 radii, Color color, BoneWeight weight,
                 const Quaternion& rotation = Quaternion::identity(), int rings = 8, int segments = 14);

  // A box with flat faces, turned by `rotation`.
  void Box(Vector3 centre, Vector3 size, Color color, BoneWeight weight,
           const Quaternion& rotation = Quaternion::identity());

  // The share of each tube's and ellipsoid's segments and rings that is built: 1 for all,
  // less for a coarse stand-in seen from far away; a shape keeps at least 4 segments and
  // 2 rings.
  void SetDetail(float share) { detail_ = share; }

  bool empty() const { return vertices_.empty(); }
  // The mesh with smooth normals and bind poses of the bones as they stand now.
  std::shared_ptr<Mesh> Make(const std::string& name) const;

 private:
  // Appends a triangle facing away from `inside`.
  void Triangle(int a, int b, int c, Vector3 inside);
  int Detailed(int count, int least) const;

  Transform* root_;
  std::vector<Transform*> bones_;
  float detail_ = 1;
  std::vector<Vector3> vertices_;
  std::vector<Color> colors_;
  std::vector<BoneWeight> weights_;
  std::vector<int> triangles_;
};

}  // namespace rw
