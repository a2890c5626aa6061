#pragma once
#include <memory>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

// One block of a destructible slab: its outline as integer polygons (outer rings
// counter-clockwise, holes clockwise), its mesh and the edge colliders of its exposed edges
// (`colliders`; colliders no longer needed stay on the object switched off, for reuse).
class DestructibleBlock : public rw::Behaviour {
 public:
  ClipperLib::Paths polygons;
  std::vector<rw::Ref<rw::EdgeCollider2D>> colliders;
  std::shared_ptr<rw::Mesh> mesh;
  rw::Ref<rw::MeshRenderer> meshRenderer;

  void Awake() override;
  void SetMaterial(std::shared_ptr<rw::Material> material);
  const ClipperLib::Paths& Polygons() const { return polygons; }
  // Rebuilds outline, mesh (front face with its holes, then the exposed walls) and
  // colliders from `shape`, with the simplification settings of BlockSimplification.
  // `shape` must be another list than `polygons`, which is rewritten while it is read.
  // Every buffer is kept for the next rebuild: once warm, a rebuild allocates nothing.
  void UpdateGeometryWithMoreVertices(const ClipperLib::Paths& shape, float width, float height, float depth);

 private:
  void BuildFace(const ClipperLib::Paths& rings, float width, float height);
  rw::EdgeCollider2D* TakeParkedCollider();
  std::vector<rw::Vector3> vertices_;
  std::vector<rw::Vector2> uvs_;
  std::vector<int> triangles_;
  std::vector<int> ringTriangles_;
  std::vector<const ClipperLib::Path*> originals_;
  ClipperLib::Paths edges_;
  ClipperLib::Paths faceRings_;
  ClipperLib::Paths spare_;  // storage of paths dropped from the lists above
  std::vector<rw::Ref<rw::EdgeCollider2D>> parkedColliders_;
};
