/*
 * Collects soft shapes into parallel vertex, colour and weight arrays plus one triangle list, then
 * copies them into a skinned mesh. Tube, Ellipsoid and Box append their vertices first and then
 * pass indices to Triangle, which settles the winding. Shapes add to what is already there, so one
 * builder can hold a whole body. Detail affects only tubes and ellipsoids added after it is set.
 * Make reads the root and bone transforms, so these must still exist and stand in the bind pose
 * when it runs.
 */
#include "platform/animation/SkinMeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace rw {

SkinMeshBuilder::SkinMeshBuilder(Transform* root, std::vector<Transform*> bones)
    : root_(root), bones_(std::move(bones)) {}

BoneWeight SkinMeshBuilder::One(int bone) {
  BoneWeight w;
  w.boneIndex[0] = bone;
  return w;
}

BoneWeight SkinMeshBuilder::Blend(int a, int b, float t) {
  t = Mathf::Clamp01(t);
  BoneWeight w;
  w.boneIndex[0] = a;
  w.boneIndex[1] = b;
  w.weight[0] = 1 - t;
  w.weight[1] = t;
  return w;
}

// Input a fills slots 0 and 1, b fills 2 and 3; anything in the inputs' own slots 2 and 3 is
// dropped. Weights that sum to 1 still do: 0.6/0.4 mixed with 1/0 at t = 0.25 gives 0.45, 0.3,
// 0.25, 0.
BoneWeight SkinMeshBuilder::Mix(const BoneWeight& a, const BoneWeight& b, float t) {
  t = Mathf::Clamp01(t);
  BoneWeight w;
  for (int k = 0; k < 2; ++k) {
    w.boneIndex[k] = a.boneIndex[k];
    w.weight[k] = a.weight[k] * (1 - t);
    w.boneIndex[2 + k] = b.boneIndex[k];
    w.weight[2 + k] = b.weight[k] * t;
  }
  return w;
}

void SkinMeshBuilder::Triangle(int a, int b, int c, Vector3 inside) {
  Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
  Vector3 centroid = (vertices_[a] + vertices_[b] + vertices_[c]) / 3;
  // A normal pointing towards the inside point means the winding is reversed, so callers may pass
  // corners in either order.
  if (Vector3::Dot(n, centroid - inside) < 0) std::swap(b, c);
  triangles_.insert(triangles_.end(), {a, b, c});
}

int SkinMeshBuilder::Detailed(int count, int least) const {
  // At detail 0.5 with a least of 4, 14 becomes 7 and 6 becomes 4, but a requested 3 stays 3.
  return std::max(std::min(count, least), static_cast<int>(std::lround(static_cast<float>(count) * detail_)));
}

void SkinMeshBuilder::Tube(const std::vector<Ring>& rings, int segments) {
  if (rings.size() < 2) return;
  segments = Detailed(segments, 4);
  const int first = static_cast<int>(vertices_.size());
  for (const Ring& r : rings)
    for (int i = 0; i < segments; ++i) {
      float a = 2 * Mathf::PI * i / segments;
      const float across = std::sin(a);
      // Rings lie level in x and z whichever way the tube runs; angle 0 is at +z.
      vertices_.push_back(r.centre + Vector3(r.rx * across, 0, r.rz * std::cos(a)));
      colors_.push_back(r.color);
      const BoneWeight* side = across < 0 ? r.left : r.right;
      // Front and back vertices keep the ring's own weight; at the widest point, where across is 1
      // or -1, the side weight takes over fully.
      weights_.push_back(side ? Mix(r.weight, *side, std::abs(across)) : r.weight);
    }
  // The modulo closes the seam on shared vertices: with 14 segments, index 14 is vertex 0 again.
  auto at = [&](size_t ring, int i) { return first + static_cast<int>(ring) * segments + (i % segments); };
  for (size_t k = 0; k + 1 < rings.size(); ++k) {
    Vector3 inside = (rings[k].centre + rings[k + 1].centre) / 2;
    for (int i = 0; i < segments; ++i) {
      Triangle(at(k, i), at(k + 1, i), at(k, i + 1), inside);
      Triangle(at(k, i + 1), at(k + 1, i), at(k + 1, i + 1), inside);
    }
  }
  // Caps: a fan around the end ring's centre, pushed a little outwards so ends are rounded.
  for (size_t end : {size_t{0}, rings.size() - 1}) {
    const Ring& r = rings[end];
    const Ring& next = rings[end == 0 ? 1 : end - 1];
    Vector3 out = (r.centre - next.centre).normalized();
    int centre = static_cast<int>(vertices_.size());
    vertices_.push_back(r.centre + out * (0.5f * std::min(r.rx, r.rz)));
    colors_.push_back(r.color);
    weights_.push_back(r.weight);
    // The reference point sits behind the cap, within the tube's side, so the fan faces outwards.
    for (int i = 0; i < segments; ++i) Triangle(centre, at(end, i), at(end, i + 1), r.centre - out * r.rx);
  }
}

void SkinMeshBuilder::Ellipsoid(Vector3 centre, Vector3 radii, Color color, BoneWeight weight,
                                const Quaternion& rotation, int rings, int segments) {
  rings = Detailed(rings, 2);
  segments = Detailed(segments, 4);
  const int first = static_cast<int>(vertices_.size());
  for (int j = 0; j <= rings; ++j) {
    float lat = Mathf::PI * j / rings;  // 0 at the top
    for (int i = 0; i < segments; ++i) {
      float lon = 2 * Mathf::PI * i / segments;
      Vector3 unit(std::sin(lat) * std::sin(lon), std::cos(lat), std::sin(lat) * std::cos(lon));
      // Scaling comes before turning, so the radii follow the ellipsoid's own axes.
      vertices_.push_back(centre + rotation * Vector3::Scale(unit, radii));
      colors_.push_back(color);
      weights_.push_back(weight);
    }
  }
  auto at = [&](int j, int i) { return first + j * segments + (i % segments); };
  for (int j = 0; j < rings; ++j)
    for (int i = 0; i < segments; ++i) {
      // Each pole is a full row of coinciding vertices, so the triangle with an edge on that row
      // would have no area and is skipped.
      if (j > 0) Triangle(at(j, i), at(j + 1, i), at(j, i + 1), centre);
      if (j + 1 < rings) Triangle(at(j, i + 1), at(j + 1, i), at(j + 1, i + 1), centre);
    }
}

void SkinMeshBuilder::Box(Vector3 centre, Vector3 size, Color color, BoneWeight weight, const Quaternion& rotation) {
  const Vector3 h = size / 2;
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {-1.0f, 1.0f}) {
      // Four corners of the face across the other two axes.
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      // Each face gets its own four vertices, so normals are not averaged across the box's edges.
      const int first = static_cast<int>(vertices_.size());
      for (int k = 0; k < 4; ++k) {
        Vector3 p;
        p[axis] = sign * h[axis];
        // Corners run around the face (-,-), (+,-), (+,+), (-,+), so the two triangles sharing
        // corners 0 and 2 cover it.
        p[u] = (k == 1 || k == 2 ? 1 : -1) * h[u];
        p[v] = (k >= 2 ? 1 : -1) * h[v];
        vertices_.push_back(centre + rotation * p);
        colors_.push_back(color);
        weights_.push_back(weight);
      }
      Triangle(first, first + 1, first + 2, centre);
      Triangle(first, first + 2, first + 3, centre);
    }
}

std::shared_ptr<Mesh> SkinMeshBuilder::Make(const std::string& name) const {
  auto m = std::make_shared<Mesh>();
  m->name = name;
  m->SetVertices(vertices_);
  m->SetColors(colors_);
  m->SetTriangles(triangles_);
  m->RecalculateNormals();
  m->SetBoneWeights(weights_);
  std::vector<Matrix4x4> bind;
  const Matrix4x4 rootToWorld = root_->localToWorldMatrix();
  // Takes a root-space position to world, then into the bone's space; the order must match the
  // bone indices in the weights.
  for (Transform* b : bones_) bind.push_back(b->worldToLocalMatrix() * rootToWorld);
  m->SetBindposes(std::move(bind));
  return m;
}

}  // namespace rw
