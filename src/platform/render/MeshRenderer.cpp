#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

RW_COMPONENT(MeshRenderer, Renderer, f) {}

void MeshRenderer::Collect(const Camera& camera, std::vector<RenderItem>& out) {
  auto* filter = GetComponent<MeshFilter>();
  if (!filter) return;
  auto mesh = filter->sharedMesh();
  if (!mesh || mesh->triangles().empty()) return;
  static const auto fallback = std::make_shared<Material>();
  Push(camera, *mesh, *DrawMaterial(fallback), out, transform()->localToWorldMatrix());
}

}  // namespace rw
