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
// counter-clockwise, holes clockwise), its mesh and the edge colliders of its exposed edges.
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
  void UpdateGeometryWithMoreVertices(const ClipperLib::Paths& shape, float width, float height, float depth);

 private:
  void BuildFace(const std::vector<ClipperLib::Path>& rings, float width, float height);
  std::vector<rw::Vector3> vertices_;
  std::vector<rw::Vector2> uvs_;
  std::vector<int> triangles_;
};
