/*
 * Builds a flat ring from two circles of equal point count, the outer one first in the vertex
 * list, and joins them with two triangles per segment.
 */
#include "carpet/DrawUtils.h"

#include <cmath>
#include <string>

#include "platform/log/Log.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

using namespace rw;

void DrawUtils::DrawRing(GameObject* object, Vector3 center, int segments, float innerRadius,
                         float thickness, std::shared_ptr<Material> material) {
  if (!object) {
    Log::Error("DrawUtils.DrawRing: no object to draw the ring on");
    return;
  }
  if (segments < 3) {
    Log::Error("DrawUtils.DrawRing: " + std::to_string(segments) + " segments on '" +
               object->transform()->Path() + "'; a ring needs at least 3");
    return;
  }
  // Missing components are added and the filter's mesh is cleared, so a second call on the same
  // object replaces the first ring.
  MeshFilter* filter = object->GetComponent<MeshFilter>();
  if (!filter) filter = object->AddComponent<MeshFilter>();
  MeshRenderer* renderer = object->GetComponent<MeshRenderer>();
  if (!renderer) renderer = object->AddComponent<MeshRenderer>();
  renderer->SetSharedMaterial(std::move(material));
  std::shared_ptr<Mesh> mesh = filter->mesh();
  mesh->Clear();

  std::vector<Vector3> vertices = GetVerticesFromCenter(center, segments, innerRadius + thickness);
  std::vector<Vector3> inner = GetVerticesFromCenter(center, segments, innerRadius);
  vertices.insert(vertices.end(), inner.begin(), inner.end());
  std::vector<int> triangles;
  triangles.reserve(6 * segments);
  // Outer points are 0 to segments - 1 and the inner ones follow. With 4 segments the first quad
  // is 0, 1, 5 and 0, 5, 4; the last wraps to the start as 3, 0, 4 and 3, 4, 7.
  for (int i = 0; i < segments; ++i) {
    if (i < segments - 1)
      triangles.insert(triangles.end(), {i, i + 1, segments + i + 1, i, segments + i + 1, segments + i});
    else
      triangles.insert(triangles.end(), {i, 0, segments, i, segments, 2 * segments - 1});
  }
  mesh->SetVertices(std::move(vertices));
  mesh->SetTriangles(std::move(triangles));
}

// The first point is not repeated at the end, hence the wrap in DrawRing: 4 segments at radius 2
// give x, z offsets (0, 2), (2, 0), (0, -2), (-2, 0).
std::vector<Vector3> DrawUtils::GetVerticesFromCenter(Vector3 center, int segments, float radius) {
  std::vector<Vector3> points;
  if (segments <= 0) return points;
  const float step = 6.2831855f / segments;
  Log::Debug("angle=" + std::to_string(step));
  points.reserve(segments);
  for (int i = 0; i < segments; ++i)
    points.emplace_back(center.x + std::sin(i * step) * radius, center.y, center.z + std::cos(i * step) * radius);
  return points;
}
