/*
 * Turns a block's cut outline into what it shows and collides with: simplified rings, a front
 * face, walls along the exposed edges and one edge collider per exposed chain. Awake prepares the
 * mesh; each rebuild first settles the final rings, since face, walls and colliders are all
 * derived from them and must agree. Paths dropped from a list go to spare_ and surplus colliders
 * are parked, so later rebuilds can take them back.
 */
#include "carpet/DestructibleBlock.h"

#include <algorithm>
#include <cmath>

#include "carpet/BlockSimplification.h"
#include "carpet/IClip.h"
#include "carpet/PathStore.h"
#include "carpet/PolygonHoles.h"
#include "carpet/RingGeometry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/render/MeshFilter.h"
#include "platform/serialize/TypeRegistry.h"

using namespace rw;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

RW_COMPONENT(DestructibleBlock, Behaviour, f) {}

namespace {
constexpr float kToWorld = 1.0f / IClip::float2int64;
Vector2 ToWorld(const IntPoint& p) { return {p.X * kToWorld, p.Y * kToWorld}; }
}  // namespace

void DestructibleBlock::Awake() {
  MeshFilter* filter = GetComponent<MeshFilter>();
  if (!filter) filter = gameObject()->AddComponent<MeshFilter>();
  MeshRenderer* renderer = GetComponent<MeshRenderer>();
  if (!renderer) renderer = gameObject()->AddComponent<MeshRenderer>();
  meshRenderer = renderer;
  mesh = std::make_shared<Mesh>();
  mesh->name = "DestructableBlock";
  filter->SetMesh(mesh);
}

void DestructibleBlock::SetMaterial(std::shared_ptr<Material> material) {
  if (MeshRenderer* r = meshRenderer.get()) r->SetSharedMaterial(std::move(material));
}

// BlockSimplification must already hold this block's tolerance and bounds. width and height divide
// the texture coordinates, so neither may be zero.
void DestructibleBlock::UpdateGeometryWithMoreVertices(const Paths& shape, float width, float height,
                                                       float depth) {
  // Each outline is simplified alone. Where a simplified outline would cross another
  // one, both are kept as Clipper gave them (which never cross), so the face covers
  // exactly what the outlines and colliders claim.
  std::vector<const Path*>& originals = originals_;
  originals.clear();
  size_t kept = 0;
  for (const Path& p : shape) {
    // A ring of fewer than two points leaves its slot to the next one: outlines of 5, 1 and 6
    // points end in slots 0 and 1, and originals stays in step with polygons.
    if (kept == polygons.size()) PathStore::Add(polygons, spare_);
    BlockSimplification::SimplifyRing(p, polygons[kept]);
    if (polygons[kept].size() < 2) continue;
    originals.push_back(&p);
    ++kept;
  }
  PathStore::Truncate(polygons, kept, spare_);
  // Putting one ring back can make it cross a ring it was already checked against, so passes
  // repeat until one changes nothing. Each change restores at least one simplified ring and pairs
  // of originals are skipped, so the loop ends.
  for (bool reverted = true; reverted;) {
    reverted = false;
    for (size_t i = 0; i < polygons.size(); ++i)
      for (size_t j = i + 1; j < polygons.size(); ++j) {
        const bool simplified = polygons[i] != *originals[i] || polygons[j] != *originals[j];
        if (simplified && RingGeometry::Cross(polygons[i], polygons[j])) {
          polygons[i] = *originals[i];
          polygons[j] = *originals[j];
          reverted = true;
        }
      }
  }
  Paths& edges = edges_;
  PathStore::Truncate(edges, 0, spare_);
  for (const Path& p : polygons) BlockSimplification::AppendExposedChains(p, edges, spare_);

  vertices_.clear();
  uvs_.clear();
  triangles_.clear();
  BuildFace(polygons, width, height);

  for (const Path& chain : edges)
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
      const int b = static_cast<int>(vertices_.size());
      Vector2 s = ToWorld(chain[i]), e = ToWorld(chain[i + 1]);
      // Front start, back start, front end, back end: for b = 8 the quad is 8, 10, 9 and 10, 11,
      // 9. Front and back share their texture coordinates, so the texture does not advance along
      // the depth.
      vertices_.insert(vertices_.end(), {Vector3(s.x, s.y, 0), Vector3(s.x, s.y, depth),
                                         Vector3(e.x, e.y, 0), Vector3(e.x, e.y, depth)});
      Vector2 us(s.x / width, s.y / height), ue(e.x / width, e.y / height);
      uvs_.insert(uvs_.end(), {us, us, ue, ue});
      triangles_.insert(triangles_.end(), {b, b + 2, b + 1, b + 2, b + 3, b + 1});
    }

  if (mesh) {
    mesh->Clear();
    mesh->AssignVertices(vertices_);
    mesh->AssignUVs(uvs_);
    mesh->AssignTriangles(triangles_);
    mesh->RecalculateNormals();
  }

  size_t used = 0;
  for (const Path& chain : edges) {
    // A slot whose collider is gone is refilled in place, so collider i stays matched to chain i.
    EdgeCollider2D* c = used < colliders.size() ? colliders[used].get() : nullptr;
    if (!c) {
      c = TakeParkedCollider();
      if (!c) c = gameObject()->AddComponent<EdgeCollider2D>();
      if (used < colliders.size())
        colliders[used] = c;
      else
        colliders.emplace_back(c);
    }
    c->points.clear();
    for (const IntPoint& p : chain) c->points.push_back(ToWorld(p));
    ++used;
  }
  // Surplus colliders are parked, switched off and without points, instead of destroyed:
  // the next cut that exposes edges again takes them back without allocating.
  for (size_t i = used; i < colliders.size(); ++i)
    if (EdgeCollider2D* c = colliders[i].get()) {
      c->points.clear();
      c->SetEnabled(false);
      parkedColliders_.push_back(c);
    }
  // Comes after the loop because resizing drops the references that have to be parked first.
  colliders.resize(used);
}

// Skips references whose collider is gone. The one returned is switched on but was parked without
// points; the caller fills them in.
EdgeCollider2D* DestructibleBlock::TakeParkedCollider() {
  while (!parkedColliders_.empty()) {
    EdgeCollider2D* c = parkedColliders_.back().get();
    parkedColliders_.pop_back();
    if (c) {
      c->SetEnabled(true);
      return c;
    }
  }
  return nullptr;
}

void DestructibleBlock::BuildFace(const Paths& rings, float width, float height) {
  // Each outer ring with the holes inside it, reversed to run clockwise, cut into ears in
  // the exact integer coordinates: thin slivers left by small cutters defeat
  // single-precision tests and would leave holes in the face.
  PolygonHoles::MergeHoles(rings, faceRings_, spare_);
  for (Path& ring : faceRings_) {
    if (ring.size() < 3) continue;
    std::reverse(ring.begin(), ring.end());
    // Triangulate counts from 0 within the ring; base moves a triple 0, 1, 2 to 10, 11, 12 when
    // ten vertices came before.
    const int base = static_cast<int>(vertices_.size());
    for (const IntPoint& q : ring) {
      Vector2 w = ToWorld(q);
      vertices_.emplace_back(w.x, w.y, 0);
      uvs_.emplace_back(w.x / width, w.y / height);
    }
    std::vector<int>& triangles = ringTriangles_;
    triangles.clear();
    if (!RingGeometry::Triangulate(ring, triangles))
      Log::Error("DestructibleBlock '" + transform()->Path() + "': an outline of " + std::to_string(ring.size()) +
                 " points crosses itself; " + std::to_string(triangles.size() / 3) + " triangles of its face kept");
    for (int i : triangles) triangles_.push_back(base + i);
  }
}
