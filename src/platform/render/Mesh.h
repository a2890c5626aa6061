#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Bounds.h"
#include "platform/render/GpuResource.h"

namespace rw {

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };
// Round shapes come in three tessellations: Full (32 segments, 16 rings), Coarse (half of
// each) and Far (a quarter), the lower ones drawn where the shape covers too few pixels
// to show the difference (LevelOfDetail).
enum class MeshDetail { Full, Coarse, Far };

// Up to four bones that move a vertex, with weights summing to 1.
struct BoneWeight {
  int boneIndex[4] = {0, 0, 0, 0};
  float weight[4] = {1, 0, 0, 0};
};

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
  // Skinning: per-vertex bone weights and, per bone, the matrix from mesh space into the
  // bone's space at bind time. Empty for meshes that are not skinned.
  const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
  const std::vector<Matrix4x4>& bindposes() const { return bindposes_; }

  /// Also recomputes the bounds; the other arrays are per vertex, in the same order.
  void SetVertices(std::vector<Vector3> v);
  void SetNormals(std::vector<Vector3> n);
  void SetUVs(std::vector<Vector2> uv);
  void SetColors(std::vector<Color> c);
  void SetBoneWeights(std::vector<BoneWeight> w);
  void SetBindposes(std::vector<Matrix4x4> b);
  // Indices must be below vertexCount(); out-of-range triangles are dropped with a log line.
  void SetTriangles(std::vector<int> t);
  // Index pairs for line drawing, kept in the same index list.
  /// A pair with an index out of range is dropped; an odd last index is ignored.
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
  static std::shared_ptr<Mesh> Primitive(PrimitiveType type, MeshDetail detail = MeshDetail::Full);
  // Sphere, capsule and cylinder: the shapes whose detail can drop.
  static bool IsRound(PrimitiveType type);
  static bool ParsePrimitive(const std::string& name, PrimitiveType& out);

 private:
  void DropBadTriangles();

  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
  std::vector<int> triangles_;
  std::vector<BoneWeight> boneWeights_;
  std::vector<Matrix4x4> bindposes_;
  int trianglesCheckedFor_ = -1;  // the vertex count the indices were checked against
  Bounds bounds_;
};

}  // namespace rw
