/*
 * Sorts the mesh renderers below a root into groups by material, layer and ground cell, then over
 * the following frames replaces each group with one child object holding a merged mesh. Start only
 * fills groups_; Update calls MergeSome while next_ has not reached the end, and that spends a
 * vertex budget on MergeGroup calls. MergeGroup turns the sources still present into Pieces,
 * disables them and has Merge build the full mesh and, where a piece has a coarse form, the two
 * lower-detail ones.
 */
#include "platform/render/StaticBatch.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ViewFrustum.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

RW_COMPONENT(StaticBatch, Behaviour, f) {}

namespace {

// The mesh pointers are borrowed from the filters and used only while MergeGroup runs.
struct Piece {
  const Mesh* full;
  const Mesh* coarse;  // null: the same mesh at every detail
  const Mesh* far;
  Matrix4x4 model;  // into the batch root's space
};

// m * (v, w), inline: a level's props run to a hundred thousand vertices.
Vector3 Apply(const Matrix4x4& m, Vector3 v, float w) {
  return {m.m[0][0] * v.x + m.m[1][0] * v.y + m.m[2][0] * v.z + m.m[3][0] * w,
          m.m[0][1] * v.x + m.m[1][1] * v.y + m.m[2][1] * v.z + m.m[3][1] * w,
          m.m[0][2] * v.x + m.m[1][2] * v.y + m.m[2][2] * v.z + m.m[3][2] * w};
}

// The pieces' meshes in one, their vertices placed by their matrices. Arrays a piece
// lacks get what the backend would give them (normal up, uv 0, white).
std::shared_ptr<Mesh> Merge(const std::vector<Piece>& pieces, MeshDetail detail, const std::string& name) {
  auto shape = [&](const Piece& p) -> const Mesh& {
    const Mesh* standIn = detail == MeshDetail::Far ? p.far : detail == MeshDetail::Coarse ? p.coarse : nullptr;
    return standIn ? *standIn : *p.full;
  };
  size_t vertices = 0, indices = 0;
  for (const Piece& p : pieces) {
    vertices += shape(p).vertices().size();
    indices += shape(p).triangles().size();
  }
  std::vector<Vector3> pos(vertices), nrm(vertices);
  std::vector<Vector2> uv(vertices);
  std::vector<Color> col(vertices, Color::white());
  std::vector<int> tri;
  tri.reserve(indices);
  size_t base = 0;
  for (const Piece& p : pieces) {
    const Mesh& m = shape(p);
    // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1)
    // the normal (1, 1, 0) becomes (0.5, 1, 0), still square to the slope (1, -1, 0), now (2, -1,
    // 0).
    const Matrix4x4 normal = p.model.inverse().transpose();
    const size_t n = m.vertices().size();
    for (size_t k = 0; k < n; ++k) {
      pos[base + k] = Apply(p.model, m.vertices()[k], 1);
      // Not normalised: the shader normalises after interpolating, as it did unmerged.
      nrm[base + k] = Apply(normal, k < m.normals().size() ? m.normals()[k] : Vector3::up(), 0);
    }
    std::copy_n(m.uv().begin(), std::min(n, m.uv().size()), uv.begin() + static_cast<std::ptrdiff_t>(base));
    std::copy_n(m.colors().begin(), std::min(n, m.colors().size()), col.begin() + static_cast<std::ptrdiff_t>(base));
    // A mirroring matrix turns the winding round; swap two corners to keep fronts clockwise.
    const Vector3 x = p.model.MultiplyVector(Vector3::right()), y = p.model.MultiplyVector(Vector3::up()),
                  z = p.model.MultiplyVector(Vector3::forward());
    // This triple product has the sign of the matrix's determinant: scale (-1, 1, 1) gives -1 and
    // counts as mirrored, while (-1, -1, 1) gives 1 and does not.
    const bool mirrored = Vector3::Dot(Vector3::Cross(x, y), z) < 0;
    const auto& t = m.triangles();
    const int b = static_cast<int>(base);
    // Indices are shifted past the earlier pieces' vertices: after 24 of them, triangle 0, 1, 2
    // becomes 24, 25, 26, or 24, 26, 25 when mirrored. One or two indices left over at the end are
    // dropped.
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      tri.push_back(b + t[i]);
      tri.push_back(b + t[mirrored ? i + 2 : i + 1]);
      tri.push_back(b + t[mirrored ? i + 1 : i + 2]);
    }
    base += n;
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->name = name;
  mesh->SetVertices(std::move(pos));
  mesh->SetNormals(std::move(nrm));
  mesh->SetUVs(std::move(uv));
  mesh->SetColors(std::move(col));
  mesh->SetTriangles(std::move(tri));
  return mesh;
}

}  // namespace

void StaticBatch::Start() {
  // By material, layer and cell, in the order first met, so every run builds the same.
  std::map<std::tuple<const Material*, int, int, int>, size_t> index;
  groups_.clear();
  next_ = 0;
  for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>()) {
    const auto& mat = r->sharedMaterial();
    const MeshFilter* filter = r->GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->drawMesh() : nullptr;
    // Transparent and explicitly sorted renderers depend on their place in the draw order, which
    // one merged mesh could not keep for each of them.
    if (!r->enabled() || !mat || mat->renderQueue() >= kTransparentQueue || r->sortingOrder() != 0 || !mesh ||
        mesh->triangles().empty() || !mesh->boneWeights().empty())
      continue;
    const Bounds placed = TransformBounds(r->transform()->localToWorldMatrix(), mesh->bounds());
    // Floor, not a plain cast, keeps cells equal across zero: x = -3 falls in cell -1, where a
    // cast would put it in cell 0 with x = 3.
    const int cx = static_cast<int>(std::floor(placed.center.x / kCellSize));
    const int cz = static_cast<int>(std::floor(placed.center.z / kCellSize));
    const int layer = r->gameObject()->layer();
    // A new key gets the index its group is about to take in groups_. The map is only looked up,
    // never walked, so the order of its material pointers does not affect the result.
    auto [at, added] = index.try_emplace({mat.get(), layer, cx, cz}, groups_.size());
    if (added) groups_.push_back({mat, layer, cx, cz});
    groups_[at->second].sources.emplace_back(r);
    groups_[at->second].vertices += mesh->vertices().size();
  }
  merged_ = 0;
  batches_ = 0;
}

void StaticBatch::Update() {
  if (next_ < groups_.size()) MergeSome();
}

void StaticBatch::MergeSome() {
  size_t budget = kVerticesPerFrame;
  for (; next_ < groups_.size(); ++next_) {
    const Group& g = groups_[next_];
    // Groups of 15000 and 8000 vertices take two frames: the first leaves 5000, too few for the
    // second. A group of 30000 still goes through when it meets an untouched budget, or it would
    // block the queue for good.
    if (g.vertices > budget && budget < kVerticesPerFrame) return;  // the next frame's
    // The budget is unsigned, so subtracting more than is left would wrap round to a huge share.
    budget -= std::min(budget, g.vertices);
    MergeGroup(g);
  }
  // Reached only after the last group. Emptying the list releases the materials it held and makes
  // merging() false, so Update goes idle.
  groups_.clear();
  groups_.shrink_to_fit();
  next_ = 0;
}

void StaticBatch::MergeGroup(const Group& g) {
  // The props as they stand now: one gone or hidden since the start is left out.
  const Matrix4x4 toRoot = transform()->worldToLocalMatrix();
  std::vector<Piece> pieces;
  float detailSize = 0;
  bool hasCoarse = false;
  for (const Ref<MeshRenderer>& ref : g.sources) {
    MeshRenderer* r = ref.get();
    const MeshFilter* filter = r && r->enabled() ? r->GetComponent<MeshFilter>() : nullptr;
    const Mesh* mesh = filter ? filter->drawMesh() : nullptr;
    if (!mesh) continue;
    const Matrix4x4& world = r->transform()->localToWorldMatrix();
    const Mesh* coarse = filter->standIn(MeshDetail::Coarse);
    pieces.push_back({mesh, coarse, filter->standIn(MeshDetail::Far), toRoot * world});
    if (coarse) {
      hasCoarse = true;
      // The batch changes detail as a whole, so the largest size among its pieces stands for them
      // all.
      detailSize = std::max(detailSize, filter->StandInDetailSize(world));
    }
    // Disabled in the same call that builds the merged mesh, so the prop is neither drawn twice
    // nor missing for a frame.
    r->SetEnabled(false);
    ++merged_;
  }
  if (pieces.empty()) return;
  const std::string name = "Batch " + g.material->name + " " + std::to_string(g.cellX) + "," + std::to_string(g.cellZ);
  GameObject* go = World::Current().CreateGameObject(name);
  // The merged vertices are in the root's space, so the child must add no offset of its own.
  go->transform()->SetParent(transform(), false);
  go->SetLayer(g.layer);
  auto* filter = go->AddComponent<MeshFilter>();
  filter->SetMesh(Merge(pieces, MeshDetail::Full, name));
  if (hasCoarse)
    filter->SetStandIns(Merge(pieces, MeshDetail::Coarse, name + " coarse"), Merge(pieces, MeshDetail::Far, name + " far"),
                        detailSize);
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(g.material);
  ++batches_;
}

}  // namespace rw
