#pragma once
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace rw {

// Draws a mesh bent by bones: each vertex follows up to four bones of `bones` (in the
// order of the mesh's bind poses) by its weights. The GL backend skins on the GPU from a
// uniform array of bone matrices; the null backend skips the skinning. Depends on the
// renderer base and transforms; does not build meshes or bones (the rigs do).
class SkinnedMeshRenderer : public Renderer {
 public:
  // The most bones one mesh may use (the size of the shader's bone array).
  static constexpr int kMaxBones = 32;
  static constexpr float kPoseMargin = 1.0f;  // world units around the bind-pose box when culling

  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }
  // A coarser stand-in on the same bones, drawn where the placed bind-pose bounds cover
  // few pixels (LevelOfDetail); null for none.
  void SetCoarseMesh(std::shared_ptr<Mesh> m) { coarse_ = std::move(m); }
  // Bones in bind-pose order; a mesh with more than kMaxBones bind poses is not drawn.
  void SetBones(std::vector<Transform*> bones);
  int boneCount() const { return static_cast<int>(bones_.size()); }

  // The matrices that carry mesh-space vertices to the world this frame (bone to world
  // times bind pose); a missing bone keeps its bind pose under this object.
  const std::vector<Matrix4x4>& UpdateBoneMatrices();
  // The skinned vertex positions in world space, done on the CPU (for tests and tools).
  std::vector<Vector3> BakeVertices();

  void Collect(const RenderView& view, std::vector<RenderItem>& out) override;
  bool CullBounds(Bounds& world) override;

 private:
  std::shared_ptr<Mesh> mesh_;
  std::shared_ptr<Mesh> coarse_;
  std::vector<Ref<Transform>> bones_;
  std::vector<Matrix4x4> matrices_;
  bool warned_ = false;
};

}  // namespace rw
