/*
 * Holds a mesh's vertex streams and index list, and builds the primitive shapes. Changes to the
 * contents go through Touch, which renews the version the backend compares. Indices are checked
 * against the vertex count of the moment, so vertices must be set before triangles or lines. The
 * shape makers gather their geometry in a Builder, whose Make passes it to a new mesh in that
 * order, and Primitive caches the result.
 */
#include "platform/render/Mesh.h"

#include <cmath>
#include <map>

#include "platform/log/Log.h"

namespace rw {

// Leaves the index list as it is: after a change in vertex count, set the triangles again so that
// they are checked against the new count.
void Mesh::SetVertices(std::vector<Vector3> v) {
  vertices_ = std::move(v);
  RecalculateBounds();
  Touch();
}
void Mesh::SetNormals(std::vector<Vector3> n) {
  normals_ = std::move(n);
  Touch();
}
void Mesh::SetUVs(std::vector<Vector2> uv) {
  uv_ = std::move(uv);
  Touch();
}
void Mesh::SetColors(std::vector<Color> c) {
  colors_ = std::move(c);
  Touch();
}

void Mesh::SetBoneWeights(std::vector<BoneWeight> w) {
  boneWeights_ = std::move(w);
  Touch();
}
void Mesh::SetBindposes(std::vector<Matrix4x4> b) {
  bindposes_ = std::move(b);
  Touch();
}

void Mesh::SetTriangles(std::vector<int> t) {
  triangles_ = std::move(t);
  DropBadTriangles();
}

// Geometry rebuilt every frame (canvases, particles) is mostly what it was: an equal
// copy keeps the version, so the backend does not upload it again.
void Mesh::AssignVertices(const std::vector<Vector3>& v) {
  if (v == vertices_) return;
  vertices_.assign(v.begin(), v.end());
  RecalculateBounds();
  Touch();
}

void Mesh::AssignUVs(const std::vector<Vector2>& uv) {
  if (uv == uv_) return;
  uv_.assign(uv.begin(), uv.end());
  Touch();
}

void Mesh::AssignColors(const std::vector<Color>& c) {
  if (c == colors_) return;
  colors_.assign(c.begin(), c.end());
  Touch();
}

void Mesh::AssignTriangles(const std::vector<int>& t) {
  // The same list must be checked again when the vertex count has changed, since an index valid
  // for 4 vertices may be past the end of 3. A list that lost triangles never equals the stored
  // one, so it is checked, and logged, each time.
  if (t == triangles_ && vertexCount() == trianglesCheckedFor_) return;
  triangles_.assign(t.begin(), t.end());
  DropBadTriangles();
}

// Compacts the list in place: `kept` never passes `i`, so no index is overwritten before it is
// read. With 4 vertices, {0,1,2, 0,2,4} keeps the first three and drops the rest.
void Mesh::DropBadTriangles() {
  std::vector<int>& t = triangles_;
  const int n = vertexCount();
  size_t kept = 0;
  bool dropped = false;
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    if (t[i] < 0 || t[i] >= n || t[i + 1] < 0 || t[i + 1] >= n || t[i + 2] < 0 || t[i + 2] >= n) {
      dropped = true;
      continue;
    }
    t[kept++] = t[i];
    t[kept++] = t[i + 1];
    t[kept++] = t[i + 2];
  }
  if (dropped || t.size() % 3 != 0)
    Log::Error("Mesh '" + name + "': triangles index past the " + std::to_string(n) +
               " vertices or are not a multiple of 3; those triangles are dropped");
  // Also cuts a trailing part triangle: of 7 good indices the loop reads 6, and the last goes
  // here.
  t.resize(kept);
  trianglesCheckedFor_ = n;
  Touch();
}

// Pairs share the index list with triangles, so they replace any triangles set before. A pair with
// an index out of range is left out, as is an odd last index.
void Mesh::SetLines(std::vector<int> pairs) {
  const int n = vertexCount();
  std::vector<int> kept;
  kept.reserve(pairs.size());
  for (size_t i = 0; i + 1 < pairs.size(); i += 2)
    if (pairs[i] >= 0 && pairs[i] < n && pairs[i + 1] >= 0 && pairs[i + 1] < n) {
      kept.push_back(pairs[i]);
      kept.push_back(pairs[i + 1]);
    }
  triangles_ = std::move(kept);
  Touch();
}

// The name stays, and the vectors keep their capacity for the next fill.
void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  colors_.clear();
  triangles_.clear();
  boneWeights_.clear();
  bindposes_.clear();
  bounds_ = {};
  Touch();
}

void Mesh::RecalculateNormals() {
  // Summed in place, so a mesh rebuilt every frame keeps its normals' storage.
  std::vector<Vector3>& n = normals_;
  n.assign(vertices_.size(), Vector3::zero());
  for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    // Clockwise front faces: (b - a) x (c - a) points out of the front.
    Vector3 f = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    // The cross product is as long as twice the triangle's area, so larger triangles weigh more in
    // a shared vertex's normal. A hard edge needs separate vertices on each side.
    n[a] += f;
    n[b] += f;
    n[c] += f;
  }
  for (auto& v : n) v = v.normalized();
  Touch();
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // Starting from the first vertex rather than zero keeps the origin out of the box of a mesh that
  // lies away from it.
  Vector3 mn = vertices_[0], mx = vertices_[0];
  for (auto& v : vertices_) {
    mn = Vector3::Min(mn, v);
    mx = Vector3::Max(mx, v);
  }
  bounds_.SetMinMax(mn, mx);
}

namespace {

// Builds a shape; every triangle is turned to face `outward`.
struct Builder {
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<int> t;
  int Add(Vector3 p, Vector3 normal, Vector2 tex) {
    v.push_back(p);
    n.push_back(normal);
    uv.push_back(tex);
    return static_cast<int>(v.size()) - 1;
  }
  // Swapping two corners reverses the winding, so callers may give them in either order. For
  // (0,0,0), (0,1,0), (1,0,0) the cross product is (0,0,-1); with `outward` +z, b and c swap.
  void Tri(int a, int b, int c, Vector3 outward) {
    Vector3 f = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
    if (Vector3::Dot(f, outward) < 0) std::swap(b, c);
    t.insert(t.end(), {a, b, c});
  }
  // The corners must follow one another round the edge, because the split runs along the diagonal
  // a-c.
  void Quad(int a, int b, int c, int d, Vector3 outward) {
    Tri(a, b, c, outward);
    Tri(a, c, d, outward);
  }
  std::shared_ptr<Mesh> Make(const char* name) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    // Vertices go first, or SetTriangles would find none and drop every triangle. The moves empty
    // the builder, so it makes one mesh.
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetUVs(std::move(uv));
    m->SetTriangles(std::move(t));
    return m;
  }
};

// `hu` and `hw` are half lengths along `u` and `w`. Each face has four vertices of its own, so its
// normal is not shared with a neighbour.
void Face(Builder& b, Vector3 normal, Vector3 u, Vector3 w, Vector3 center, float hu, float hw) {
  int i0 = b.Add(center - u * hu - w * hw, normal, {0, 0});
  int i1 = b.Add(center + u * hu - w * hw, normal, {1, 0});
  int i2 = b.Add(center + u * hu + w * hw, normal, {1, 1});
  int i3 = b.Add(center - u * hu + w * hw, normal, {0, 1});
  b.Quad(i0, i1, i2, i3, normal);
}

std::shared_ptr<Mesh> MakeCube() {
  Builder b;
  const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
  for (int a = 0; a < 3; ++a)
    for (float s : {1.0f, -1.0f}) {
      Vector3 nrm = axes[a] * s;
      // The next two axes in the cycle span the face: for y they are z and x.
      Face(b, nrm, axes[(a + 1) % 3], axes[(a + 2) % 3], nrm * 0.5f, 0.5f, 0.5f);
    }
  return b.Make("Cube");
}

// A surface of revolution about y: profile points (radius, y) from bottom to top.
void Lathe(Builder& b, const std::vector<Vector2>& profile, const std::vector<Vector2>& profileNormals,
           int segments) {
  // Lets the surface be added to a builder that already has vertices.
  int base = static_cast<int>(b.v.size());
  int rows = static_cast<int>(profile.size());
  for (int r = 0; r < rows; ++r)
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * Mathf::PI * s / segments;
      float c = std::cos(a), sn = std::sin(a);
      Vector3 p{profile[r].x * c, profile[r].y, profile[r].x * sn};
      Vector3 nrm = Vector3{profileNormals[r].x * c, profileNormals[r].y, profileNormals[r].x * sn}.normalized();
      b.Add(p, nrm, {static_cast<float>(s) / segments, static_cast<float>(r) / (rows - 1)});
    }
  for (int r = 0; r + 1 < rows; ++r)
    for (int s = 0; s < segments; ++s) {
      // With base 0 and 8 segments, a row is 9 vertices: r = 1, s = 2 gives i0 = 11, i1 = 12, i2 =
      // 21, i3 = 20.
      int i0 = base + r * (segments + 1) + s, i1 = i0 + 1, i2 = i0 + segments + 2, i3 = i0 + segments + 1;
      Vector3 out = b.n[i0] + b.n[i1] + b.n[i2] + b.n[i3];
      // Where a row has shrunk to a pole, two corners of the quad coincide, so just the triangle
      // with area is added.
      if (profile[r].x < 1e-5f) b.Tri(i0, i2, i3, out);
      else if (profile[r + 1].x < 1e-5f) b.Tri(i0, i1, i2, out);
      else b.Quad(i0, i1, i2, i3, out);
    }
}

// A fan round a centre vertex. The rim has its own vertices with the flat normal, so a cylinder's
// cap keeps a sharp edge against its side.
void Disc(Builder& b, float y, float radius, Vector3 normal, int segments) {
  int c = b.Add({0, y, 0}, normal, {0.5f, 0.5f});
  int first = static_cast<int>(b.v.size());
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * Mathf::PI * s / segments;
    b.Add({radius * std::cos(a), y, radius * std::sin(a)}, normal,
          {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  for (int s = 0; s < segments; ++s) b.Tri(c, first + s, first + s + 1, normal);
}

std::shared_ptr<Mesh> MakeRound(PrimitiveType type, MeshDetail detail) {
  Builder b;
  // Segments and rings are divided alike: 32 and 16 at Full, 16 and 8 at Coarse, 8 and 4 at Far.
  const int share = detail == MeshDetail::Far ? 4 : detail == MeshDetail::Coarse ? 2 : 1;
  const int seg = 32 / share;
  std::vector<Vector2> prof, norm;
  if (type == PrimitiveType::Cylinder) {
    prof = {{0.5f, -1}, {0.5f, 1}};
    norm = {{1, 0}, {1, 0}};
    Lathe(b, prof, norm, seg);
    Disc(b, 1, 0.5f, Vector3::up(), seg);
    Disc(b, -1, 0.5f, Vector3::down(), seg);
    return b.Make("Cylinder");
  }
  const int rings = 16 / share;
  float half = type == PrimitiveType::Capsule ? 0.5f : 0.0f;  // straight half length
  // Runs from the bottom pole (phi = -90 degrees) to the top one. A capsule's halves are shifted
  // down and up by 0.5, so it spans y from -1 to 1.
  for (int r = 0; r <= rings; ++r) {
    float phi = -Mathf::PI / 2 + Mathf::PI * r / rings;
    float y = 0.5f * std::sin(phi) + (r < rings / 2 ? -half : r > rings / 2 ? half : 0);
    prof.push_back({0.5f * std::cos(phi), y});
    norm.push_back({std::cos(phi), std::sin(phi)});
    // The equator is entered twice, at -half and at +half, and Lathe joins the two rows into the
    // straight wall.
    if (half > 0 && r == rings / 2) {  // the capsule's straight middle
      prof.back().y = -half;
      prof.push_back({0.5f, half});
      norm.push_back({1, 0});
    }
  }
  Lathe(b, prof, norm, seg);
  return b.Make(type == PrimitiveType::Capsule ? "Capsule" : "Sphere");
}

std::shared_ptr<Mesh> MakeFlat(PrimitiveType type) {
  Builder b;
  // Half sizes: the plane is 10 by 10 facing up, the quad 1 by 1 facing back.
  if (type == PrimitiveType::Plane) Face(b, Vector3::up(), Vector3::right(), Vector3::forward(), {}, 5, 5);
  else Face(b, Vector3::back(), Vector3::right(), Vector3::up(), {}, 0.5f, 0.5f);
  return b.Make(type == PrimitiveType::Plane ? "Plane" : "Quad");
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type, MeshDetail detail) {
  if (!IsRound(type)) detail = MeshDetail::Full;  // flat shapes have one detail
  static std::map<std::pair<PrimitiveType, MeshDetail>, std::shared_ptr<Mesh>> cache;
  // The first request creates a null slot, filled below. Later ones return the same mesh, so a
  // change made to it shows for everyone who holds it.
  auto& m = cache[{type, detail}];
  if (!m) {
    switch (type) {
      case PrimitiveType::Cube: m = MakeCube(); break;
      case PrimitiveType::Plane:
      case PrimitiveType::Quad: m = MakeFlat(type); break;
      default: m = MakeRound(type, detail); break;
    }
  }
  return m;
}

bool Mesh::IsRound(PrimitiveType type) {
  return type == PrimitiveType::Sphere || type == PrimitiveType::Capsule || type == PrimitiveType::Cylinder;
}

// Names match by exact case; on an unknown one `out` is left untouched.
bool Mesh::ParsePrimitive(const std::string& name, PrimitiveType& out) {
  static const std::map<std::string, PrimitiveType> names = {
      {"Sphere", PrimitiveType::Sphere}, {"Capsule", PrimitiveType::Capsule},
      {"Cylinder", PrimitiveType::Cylinder}, {"Cube", PrimitiveType::Cube},
      {"Plane", PrimitiveType::Plane}, {"Quad", PrimitiveType::Quad}};
  auto it = names.find(name);
  if (it == names.end()) return false;
  out = it->second;
  return true;
}

}  // namespace rw
