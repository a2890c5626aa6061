#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/Bounds.h"
#include "platform/render/GpuResource.h"

namespace rw {

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

// Vertex data with one index list. Writing any array marks the mesh changed, and the
// backend re-uploads it in place before its next draw. Front faces wind clockwise.
class Mesh : public GpuBacked {
 public:
  std::string name;

  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  const std::vector<Color>& colors() const { return colors_; }
  const std::vector<int>& triangles() const { return triangles_; }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }

  void SetVertices(std::vector<Vector3> v);
  void SetNormals(std::vector<Vector3> n);
  void SetUVs(std::vector<Vector2> uv);
  void SetColors(std::vector<Color> c);
  // Indices must be below vertexCount(); out-of-range triangles are dropped with a log line.
  void SetTriangles(std::vector<int> t);
  // Index pairs for line drawing, kept in the same index list.
  void SetLines(std::vector<int> pairs);
  // Copies into the mesh's own storage, so a mesh rebuilt every frame allocates nothing
  // once its buffers are large enough.
  void AssignVertices(const std::vector<Vector3>& v);
  void AssignUVs(const std::vector<Vector2>& uv);
  void AssignColors(const std::vector<Color>& c);
  void AssignTriangles(const std::vector<int>& t);
  void Clear();
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& bounds() const { return bounds_; }

  // Shared built-in shapes (unit size, centred; Plane is 10x10 in x/z like the usual engines).
  static std::shared_ptr<Mesh> Primitive(PrimitiveType type);
  static bool ParsePrimitive(const std::string& name, PrimitiveType& out);

 private:
  void DropBadTriangles();

  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
  std::vector<int> triangles_;
  int trianglesCheckedFor_ = -1;  // the vertex count the indices were checked against
  Bounds bounds_;
};

}  // namespace rw
