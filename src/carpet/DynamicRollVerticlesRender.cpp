#include "carpet/DynamicRollVerticlesRender.h"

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
  Verlists.assign(4 * segs, Vector3::zero());
  SideVers.assign(4 * segs, Vector3::zero());
  TriInts.assign(12 * segs, 0);
  SideTris.assign(12 * segs, 0);

  const float h = Width * 0.5f;
  const Vector3 right = Vector3::right() * h, left = Vector3::left() * h;
  for (int i = 0; i + 1 < n; ++i) {
    Vector3 d = (points[i + 1] - points[i]).normalized();
    Vector3 up(d.x, d.z, -d.y);
    const Vector3 p = points[i], top = p + up * PointDis;
    const int b = 4 * i;
    Vector3 quad[4] = {p + right, p + left, top + right, top + left};
    for (int k = 0; k < 4; ++k) Verlists[b + k] = SideVers[b + k] = quad[k];
    if (i >= 1) {
      const int at = 12 * (i - 1);
      const int surface[12] = {b - 3, b - 4, b, b - 3, b, b + 1, b - 2, b - 1, b + 3, b - 2, b + 3, b + 2};
      const int sides[12] = {b - 1, b - 3, b + 1, b - 1, b + 1, b + 3, b - 2, b + 2, b, b - 2, b, b - 4};
      for (int k = 0; k < 12; ++k) {
        TriInts[at + k] = surface[k];
        SideTris[at + k] = sides[k];
      }
    }
  }

  if (Verlists.size() > 2 && mesh) {
    mesh->Clear();
    mesh->AssignVertices(Verlists);
    mesh->AssignTriangles(TriInts);
  }
  if (SideVers.size() >= 3 && sideMesh) {
    sideMesh->Clear();
    sideMesh->AssignVertices(SideVers);
    sideMesh->AssignTriangles(SideTris);
  }
}

void DynamicRollVerticlesRender::SetMat(std::shared_ptr<Material> mat) {
  SurfaceMat = mat;
  if (MeshRenderer* r = MRenderer.get()) r->SetSharedMaterial(std::move(mat));
}
