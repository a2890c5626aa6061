/*
 * Poses a mesh by bone matrices and adds it to the frame's draw list, or bakes the posed vertices
 * on the CPU. Collect picks the full or the coarse mesh, lets Push cull and append an item, and
 * only then fills matrices_, which that item points into. BakeVertices runs the same
 * UpdateBoneMatrices and blends the vertices itself.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/LevelOfDetail.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

RW_COMPONENT(SkinnedMeshRenderer, Renderer, f) {}

void SkinnedMeshRenderer::SetBones(std::vector<Transform*> bones) {
  bones_.assign(bones.begin(), bones.end());
}

const std::vector<Matrix4x4>& SkinnedMeshRenderer::UpdateBoneMatrices() {
  static const std::vector<Matrix4x4> none;
  const auto& bind = mesh_ ? mesh_->bindposes() : none;
  matrices_.resize(bind.size());
  // The bind poses set the count, not bones_: with 20 bind poses and 18 bones, the last two
  // matrices are this object's own, and surplus bones are ignored.
  for (size_t i = 0; i < bind.size(); ++i) {
    Transform* b = i < bones_.size() ? bones_[i].get() : nullptr;
    matrices_[i] = b ? b->localToWorldMatrix() * bind[i] : transform()->localToWorldMatrix();
  }
  return matrices_;
}

std::vector<Vector3> SkinnedMeshRenderer::BakeVertices() {
  std::vector<Vector3> out;
  if (!mesh_) return out;
  const auto& m = UpdateBoneMatrices();
  const auto& v = mesh_->vertices();
  const auto& w = mesh_->boneWeights();
  out.resize(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    if (i >= w.size() || m.empty()) {
      out[i] = transform()->localToWorldMatrix().MultiplyPoint3x4(v[i]);
      continue;
    }
    Vector3 p;
    // Weights are used as given, without dividing by their sum, so they need to add up to 1 for a
    // vertex to keep its place.
    for (int k = 0; k < 4; ++k)
      if (w[i].weight[k] != 0 && w[i].boneIndex[k] < static_cast<int>(m.size()))
        p = p + m[w[i].boneIndex[k]].MultiplyPoint3x4(v[i]) * w[i].weight[k];
    out[i] = p;
  }
  return out;
}

void SkinnedMeshRenderer::Collect(const RenderView& view, std::vector<RenderItem>& out) {
  if (!mesh_ || mesh_->triangles().empty()) return;
  if (static_cast<int>(mesh_->bindposes().size()) > kMaxBones) {
    if (!warned_) Log::Error("SkinnedMeshRenderer on '" + gameObject()->name() + "': mesh '" + mesh_->name +
                            "' has more than 32 bones and is not drawn");
    warned_ = true;
    return;
  }
  static const auto fallback = std::make_shared<Material>();
  const Matrix4x4& root = transform()->localToWorldMatrix();
  const Mesh* mesh = mesh_.get();
  if (coarse_ && coarse_->bindposes().size() == mesh_->bindposes().size()) {
    const Bounds placed = TransformBounds(root, mesh_->bounds());
    // Extents are half sizes: extents of 1, 2 and 0.5 give a size of 4.
    const float size = 2 * std::max({placed.extents.x, placed.extents.y, placed.extents.z});
    if (LevelOfDetail::Detail(view, placed, size) != MeshDetail::Full) mesh = coarse_.get();
  }
  // Skinned vertices are already in the world; the root's matrix only places the sort
  // point and the culling box, grown for limbs an animation throws out of the bind pose.
  if (!Push(view, *mesh, *DrawMaterial(fallback), out, root, kPoseMargin)) return;
  if (RenderBackend::Current().isNull()) return;  // nothing is drawn, so nothing is bent
  const auto& m = UpdateBoneMatrices();
  RenderItem& it = out.back();
  // A mesh without bind poses stays as Push left it, placed by the root's matrix.
  if (m.empty()) return;
  it.draw.model = Matrix4x4::identity();
  // The item borrows matrices_, so this renderer and its matrices must stay in place until the
  // item is drawn.
  it.draw.bones = m.data();
  it.draw.boneCount = static_cast<int>(m.size());
}

bool SkinnedMeshRenderer::CullBounds(Bounds& world) {
  if (!mesh_ || mesh_->triangles().empty()) return false;
  world = TransformBounds(transform()->localToWorldMatrix(), mesh_->bounds());
  // The margin is added after the transform, so it stays in world units whatever the object's
  // scale.
  world.extents += Vector3(kPoseMargin, kPoseMargin, kPoseMargin);
  return true;
}

}  // namespace rw
