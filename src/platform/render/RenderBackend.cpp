/*
 * Keeps the process-wide pointer to the backend in use, which it does not own, and falls back to a
 * null backend that only counts draws.
 */
#include "platform/render/RenderBackend.h"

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

void NullBackend::Draw(const DrawItem& item) {
  if (!item.mesh) return;
  // A negative count takes the mesh's whole index list: 36 indices add one draw call and 12
  // triangles.
  int n = item.indexCount < 0 ? static_cast<int>(item.mesh->triangles().size()) : item.indexCount;
  if (n <= 0) return;
  ++stats_.drawCalls;
  stats_.triangles += item.topology == Topology::Triangles ? n / 3 : 0;
}

}  // namespace rw
