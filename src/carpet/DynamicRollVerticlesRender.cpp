/*
 * Builds and refreshes the two meshes that show the bone chain as a thick strip of carpet. Awake
 * makes the meshes, the renderers and the side child, so it has to run before UpdateMesh can show
 * anything. UpdateMesh then turns the bone points into four vertices per segment, stitches
 * neighbouring segments together by index, and hands the same positions to both meshes through
 * Fill. The surface and the sides stay separate meshes so that they can carry different materials.
 */
#include "carpet/DynamicRollVerticlesRender.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/serialize/TypeRegistry.h"

using namespace rw;

RW_COMPONENT(DynamicRollVerticlesRender, Behaviour, f) {
  f.Field("SurfaceMat", &DynamicRollVerticlesRender::SurfaceMat);
  f.Field("SideMat", &DynamicRollVerticlesRender::SideMat);
  f.Field("PointDis", &DynamicRollVerticlesRender::PointDis);
  f.Field("Width", &DynamicRollVerticlesRender::Width);
}

namespace {
template <class T>
T* GetOrAdd(GameObject* go) {
  T* c = go->GetComponent<T>();
  return c ? c : go->AddComponent<T>();
}
}  // namespace

void DynamicRollVerticlesRender::Awake() {
  MFilter = GetOrAdd<MeshFilter>(gameObject());
  MRenderer = GetOrAdd<MeshRenderer>(gameObject());
  mesh = std::make_shared<Mesh>();
  mesh->name = "CarpetSurface";
  MFilter->SetMesh(mesh);

  // A copy of a built roll already carries its side child.
  Transform* found = transform()->Find("SideMesh");
  // Reusing a side child that is already there keeps a copied roll from growing a second one. Its
  // local transform is reset below because the side mesh uses the same local coordinates as the
  // surface.
  GameObject* side = found ? found->gameObject() : World::Current().CreateGameObject("SideMesh");
  side->transform()->SetParent(transform(), false);
  side->transform()->SetLocalPosition(Vector3::zero());
  side->transform()->SetLocalRotation(Quaternion::identity());
  side->transform()->SetLocalScale(Vector3::one());
  SideMFilter = GetOrAdd<MeshFilter>(side);
  SideMRenderer = GetOrAdd<MeshRenderer>(side);
  sideMesh = std::make_shared<Mesh>();
  sideMesh->name = "CarpetSide";
  SideMFilter->SetMesh(sideMesh);

  MRenderer->SetSharedMaterial(SurfaceMat);
  SideMRenderer->SetSharedMaterial(SideMat);
}

void DynamicRollVerticlesRender::UpdateMesh(const std::vector<Vector3>& points) {
  const int n = static_cast<int>(points.size());
  const size_t segs = n > 0 ? static_cast<size_t>(n - 1) : 0;
  // Every vertex is written below; the indices depend on the bone count alone, so they
  // are laid out again only when it changes (the last segment's twelve stay zero).
  Verlists.resize(4 * segs);
  if (TriInts.size() != 12 * segs || SideTris.size() != 12 * segs) {
    TriInts.assign(12 * segs, 0);
    SideTris.assign(12 * segs, 0);
    // Joins the cross-section starting at vertex b - 4 to the one starting at b. With 4 points
    // there are 12 vertices and 36 indices: b takes 4 and 8 and fills 24, and the last 12 stay
    // zero as triangles without area.
    for (int b = 4; b < 4 * (n - 1); b += 4) {
      const int at = 3 * (b - 4);
      const int surface[12] = {b - 3, b - 4, b, b - 3, b, b + 1, b - 2, b - 1, b + 3, b - 2, b + 3, b + 2};
      const int sides[12] = {b - 1, b - 3, b + 1, b - 1, b + 1, b + 3, b - 2, b + 2, b, b - 2, b, b - 4};
      std::copy(surface, surface + 12, TriInts.begin() + at);
      std::copy(sides, sides + 12, SideTris.begin() + at);
    }
  }

  const float h = Width * 0.5f;
  const Vector3 right = Vector3::right() * h, left = Vector3::left() * h;
  Vector3* out = Verlists.data();
  for (int i = 0; i + 1 < n; ++i, out += 4) {
    Vector3 d = (points[i + 1] - points[i]).normalized();
    // The segment direction turned a quarter about x: (0, 0, 1) gives (0, 1, 0). This is
    // perpendicular as long as the chain stays in the y-z plane, that is, while d.x is 0.
    Vector3 up(d.x, d.z, -d.y);
    const Vector3 p = points[i], top = p + up * PointDis;
    out[0] = p + right;
    out[1] = p + left;
    out[2] = top + right;
    out[3] = top + left;
  }
  SideVers.assign(Verlists.begin(), Verlists.end());

  // Fewer than two points give no vertices, so both meshes keep their previous shape.
  if (Verlists.size() > 2 && mesh) Fill(*mesh, Verlists, TriInts);
  if (SideVers.size() >= 3 && sideMesh) Fill(*sideMesh, SideVers, SideTris);
}

void DynamicRollVerticlesRender::Fill(Mesh& m, const std::vector<Vector3>& vertices, const std::vector<int>& triangles) {
  // Only positions and indices are ever written here; anything else is cleared as before.
  if (!m.normals().empty() || !m.uv().empty() || !m.colors().empty() || !m.boneWeights().empty() ||
      !m.bindposes().empty())
    m.Clear();
  m.AssignVertices(vertices);
  m.AssignTriangles(triangles);
}

// Before Awake there is no renderer yet; the material is then just stored, and Awake passes it on.
void DynamicRollVerticlesRender::SetMat(std::shared_ptr<Material> mat) {
  SurfaceMat = mat;
  if (MeshRenderer* r = MRenderer.get()) r->SetSharedMaterial(std::move(mat));
}
