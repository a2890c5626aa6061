#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/LevelOfDetail.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

RW_COMPONENT(MeshRenderer, Renderer, f) {}

MeshFilter* MeshRenderer::Filter() {
  const uint64_t now = gameObject()->componentsVersion();
  // The pointer is kept until the object's components change; a filter about to be destroyed is
  // looked up afresh too.
  if (filterVersion_ != now || (filter_ && filter_->destroyPending())) {
    filter_ = GetComponent<MeshFilter>();
    filterVersion_ = now;
  }
  return filter_;
}

void MeshRenderer::Collect(const RenderView& view, std::vector<RenderItem>& out) {
  MeshFilter* filter = Filter();
  if (!filter) return;
  const Mesh* mesh = filter->drawMesh();
  if (!mesh || mesh->triangles().empty()) return;
  static const auto fallback = std::make_shared<Material>();
  const Matrix4x4& model = transform()->localToWorldMatrix();
  if (filter->standIn(MeshDetail::Coarse)) {
    const float size = filter->StandInDetailSize(model);
    const MeshDetail detail = LevelOfDetail::Detail(view, TransformBounds(model, mesh->bounds()), size);
    if (detail != MeshDetail::Full) mesh = filter->standIn(detail);
  }
  Push(view, *mesh, *DrawMaterial(fallback), out, model);
}

bool MeshRenderer::CullBounds(Bounds& world) {
  MeshFilter* filter = Filter();
  const Mesh* mesh = filter ? filter->drawMesh() : nullptr;
  // On false, world is left unwritten.
  if (!mesh || mesh->triangles().empty()) return false;
  world = TransformBounds(transform()->localToWorldMatrix(), mesh->bounds());
  return true;
}

}  // namespace rw
