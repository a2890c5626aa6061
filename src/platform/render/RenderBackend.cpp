/*
 * Keeps the process-wide backend pointer, decides which draws can be merged, and counts draws when
 * nothing is rendered. Setting a null backend pointer brings back the built-in NullBackend. The
 * pointer is not owned, so a backend has to stay alive while it is current.
 */
#include "platform/render/RenderBackend.h"

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace rw {

namespace {
RenderBackend* g_current = nullptr;
}

RenderBackend& RenderBackend::Current() {
  static NullBackend null;
  return g_current ? *g_current : null;
}

void RenderBackend::SetCurrent(RenderBackend* backend) { g_current = backend; }

bool SharesDraw(const DrawItem& a, const DrawItem& b) {
  const bool skinnedA = a.bones && a.boneCount > 0, skinnedB = b.bones && b.boneCount > 0;
  return a.mesh == b.mesh && a.material == b.material && a.firstIndex == b.firstIndex &&
         a.indexCount == b.indexCount && a.topology == b.topology && a.depthTest == b.depthTest &&
         skinnedA == skinnedB && (!skinnedA || a.boneCount == b.boneCount) && a.material &&
         a.material->shader() && a.material->shader()->instancing;
}

void NullBackend::Draw(const DrawItem& item) { Count(item, 1); }

void NullBackend::DrawInstances(const DrawItem* const* items, int count) {
  if (count > 0) Count(*items[0], count);
}

void NullBackend::Count(const DrawItem& item, int copies) {
  if (!item.mesh) return;
  int n = item.indexCount < 0 ? static_cast<int>(item.mesh->triangles().size()) : item.indexCount;
  if (n <= 0) return;
  ++stats_.drawCalls;
  // Copies multiply the triangles but not the draw call: 36 indices in 2 copies add 24 triangles
  // and one call. Lines add no triangles.
  stats_.triangles += item.topology == Topology::Triangles ? n / 3 * copies : 0;
}

}  // namespace rw
