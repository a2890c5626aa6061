#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace rw {

// Holds the mesh a MeshRenderer draws. In files: "primitive": "Cube" (Sphere, Capsule,
// Cylinder, Plane, Quad) or "mesh": "res:Path".
class MeshFilter : public Component {
 public:
  // The mesh of this object alone: a shared built-in shape is copied on first use so
  // that edits stay local.
  std::shared_ptr<Mesh> mesh();
  void SetMesh(std::shared_ptr<Mesh> m);
  /// The set mesh, else the named primitive; an unknown primitive name logs an error once
  /// and gives null.
  std::shared_ptr<Mesh> sharedMesh() const;
  void SetSharedMesh(std::shared_ptr<Mesh> m) { SetMesh(std::move(m)); }
  // What the renderer draws, without a reference count: a built-in shape is looked up
  // by name once, at its first draw.
  const Mesh* drawMesh() const {
    if (mesh_) return mesh_.get();
    if (!primitiveMesh_ && !primitive.empty()) primitiveMesh_ = sharedMesh();
    return primitiveMesh_.get();
  }

  // The stand-in drawn at a lower `detail` (Coarse or Far) where the mesh's round detail
  // covers few pixels, else null: a round built-in shape has its tessellations, a set
  // mesh the ones given with it (the coarse one also where a far one is not given).
  const Mesh* standIn(MeshDetail detail) const;
  // World units across the detail the stand-ins drop, with the mesh placed by `world`:
  // the size given with them, else the placed shape's round cross-section
  // (LevelOfDetail::RoundSize).
  float StandInDetailSize(const Matrix4x4& world) const;
  /// Kept until the mesh is set again.
  void SetStandIns(std::shared_ptr<Mesh> coarse, std::shared_ptr<Mesh> far, float detailSize);

  std::string primitive;
  std::shared_ptr<Mesh> mesh_;

 private:
  bool owned_ = false;
  mutable std::shared_ptr<Mesh> primitiveMesh_;
  mutable std::shared_ptr<Mesh> coarse_, far_;
  mutable bool standInsLooked_ = false;  // a primitive's lower tessellations were looked up
  float standInDetailSize_ = 0;
};

}  // namespace rw
