#include "platform/canvas/Canvas.h"

#include <algorithm>

#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/CanvasScaler.h"
#include "platform/canvas/Graphic.h"
#include "platform/canvas/MeshEffect.h"
#include "platform/canvas/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/render/Registry.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

struct CanvasFields {
  static void Add(FieldBuilder<Canvas>& f) {
    f.Field("renderMode", &Canvas::renderMode_);
    f.Field("worldCamera", &Canvas::worldCamera_);
    f.Field("planeDistance", &Canvas::planeDistance_);
    f.Field("sortingOrder", &Canvas::sortingOrder_);
    f.Field("dynamicPixelsPerUnit", &Canvas::dynamicPixelsPerUnit_);
  }
};
RW_COMPONENT(Canvas, Behaviour, f) { CanvasFields::Add(f); }

namespace {

std::vector<Canvas*> LiveRoots() {
  std::vector<Canvas*> r;
  for (Canvas* c : Registry<Canvas>::All())
    if (c->enabled() && IsLive(c) && c->isRootCanvas()) r.push_back(c);
  return r;
}

void SortBySortingOrder(std::vector<Canvas*>& v) {
  std::stable_sort(v.begin(), v.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
}

// Canvases one camera draws: its camera canvases and the world-space ones it sees,
// world-space ones far to near.
std::vector<Canvas*> CanvasesOf(const Camera& cam, const std::vector<Canvas*>& roots) {
  std::vector<Canvas*> r;
  for (Canvas* c : roots)
    if ((c->renderMode() == RenderMode::WorldSpace && cam.Sees(c->gameObject()->layer())) ||
        (c->renderMode() == RenderMode::ScreenSpaceCamera && c->renderCamera() == &cam))
      r.push_back(c);
  Vector3 eye = cam.transform()->position(), fwd = cam.transform()->forward();
  std::stable_sort(r.begin(), r.end(), [&](Canvas* a, Canvas* b) {
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
    return Vector3::Dot(a->transform()->position() - eye, fwd) > Vector3::Dot(b->transform()->position() - eye, fwd);
  });
  return r;
}

std::vector<Canvas*> Overlays(const std::vector<Canvas*>& roots) {
  std::vector<Canvas*> r;
  for (Canvas* c : roots)
    if (c->renderMode() != RenderMode::WorldSpace && !c->renderCamera()) r.push_back(c);
  SortBySortingOrder(r);
  return r;
}

void CanvasPass(RenderPassStage stage, RenderContext& ctx) {
  std::vector<Canvas*> roots = LiveRoots();
  switch (stage) {
    case RenderPassStage::BeforeCameras:
      for (Canvas* c : roots) c->UpdateLayout();
      break;
    case RenderPassStage::AfterCamera:
      for (Canvas* c : CanvasesOf(*ctx.camera, roots)) c->Draw(ctx.backend, c->renderMode() == RenderMode::WorldSpace);
      break;
    case RenderPassStage::Overlay:
      for (Canvas* c : Overlays(roots)) c->Draw(ctx.backend, false);
      break;
  }
}

const bool registered = [] {
  RenderSystem::AddPass(CanvasPass);
  return true;
}();

void LayoutTree(Transform* t) {
  if (!t->gameObject()->activeInHierarchy()) return;
  if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) rt->ApplyLayout();
  for (Transform* c : t->children()) LayoutTree(c);
}

void CollectGraphics(const Transform* t, std::vector<Graphic*>& out) {
  const GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  for (Graphic* g : go->GetComponents<Graphic>())
    if (g->enabled()) out.push_back(g);
  for (Transform* c : t->children()) CollectGraphics(c, out);
}

}  // namespace

Canvas::Canvas() {
  Registry<Canvas>::Add(this);
  mesh_.name = "canvas";
}
Canvas::~Canvas() { Registry<Canvas>::Remove(this); }

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
  RenderSystem::Ensure();
  UpdateLayout();
}

void Canvas::SetRenderMode(RenderMode m) {
  renderMode_ = m;
  if (m == RenderMode::WorldSpace)
    if (auto* rt = GetComponent<RectTransform>()) rt->ReleaseScreenRoot();
}

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() const {
  const Canvas* root = this;
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
  return const_cast<Canvas*>(root);
}

Camera* Canvas::renderCamera() const {
  if (renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
  Camera* c = worldCamera_.get();
  if (c && IsLive(c) && c->enabled()) return c;
  return renderMode_ == RenderMode::WorldSpace ? Camera::main() : nullptr;
}

float Canvas::scaleFactor() const {
  if (renderMode_ == RenderMode::WorldSpace) return 1;
  Camera* cam = renderCamera();
  Rect px = cam ? cam->pixelRect() : Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  auto* scaler = GetComponent<CanvasScaler>();
  return scaler && scaler->enabled() ? scaler->ScaleFor({px.width, px.height}) : 1.0f;
}

void Canvas::UpdateLayout() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  if (renderMode_ != RenderMode::WorldSpace) {
    Camera* cam = renderCamera();
    Rect px = cam ? cam->pixelRect() : Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    float scale = scaleFactor();
    rt->DriveAsScreenRoot({px.width / scale, px.height / scale});
    Transform* t = transform();
    if (!cam) {
      t->SetPositionAndRotation({px.x + px.width * 0.5f, px.y + px.height * 0.5f, 0}, Quaternion::identity());
      t->SetLocalScale({scale, scale, scale});
    } else {
      Transform* ct = cam->transform();
      float worldHeight = cam->orthographic()
                              ? 2 * cam->orthographicSize()
                              : 2 * planeDistance_ * std::tan(cam->fieldOfView() * Mathf::Deg2Rad * 0.5f);
      float s = worldHeight / (px.height / scale);
      t->SetPositionAndRotation(ct->position() + ct->forward() * planeDistance_, ct->rotation());
      t->SetLocalScale({s, s, s});
    }
  }
  for (Transform* c : transform()->children()) LayoutTree(c);
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
  std::vector<Graphic*> out;
  CollectGraphics(transform(), out);
  return out;
}

void Canvas::Draw(RenderBackend& backend, bool depthTest) {
  const float ppu = renderMode_ == RenderMode::WorldSpace ? dynamicPixelsPerUnit_ : scaleFactor();
  std::vector<Vector3> pos;
  std::vector<Vector2> uv;
  std::vector<Color> col;
  std::vector<int> idx;
  batches_.clear();
  VertexHelper vh;
  for (Graphic* g : GraphicsInDrawOrder()) {
    vh.Clear();
    g->PopulateMesh(vh, ppu);
    for (MeshEffect* e : g->gameObject()->GetComponents<MeshEffect>())
      if (e->enabled()) e->ModifyMesh(vh);
    if (vh.vertices.empty()) continue;
    const float alpha = CanvasGroup::EffectiveAlpha(g->transform());
    const Matrix4x4& m = g->transform()->localToWorldMatrix();
    const Material* mat = &g->materialForRendering();
    auto tex = g->mainTexture();
    if (batches_.empty() || batches_.back().material != mat || batches_.back().texture != tex)
      batches_.push_back({mat, tex, static_cast<int>(idx.size()), 0});
    for (size_t q = 0; q + 3 < vh.vertices.size(); q += 4) {
      int b = static_cast<int>(pos.size());
      for (int k = 0; k < 4; ++k) {
        const UIVertex& v = vh.vertices[q + k];
        pos.push_back(m.MultiplyPoint3x4(v.position));
        uv.push_back(v.uv);
        Color c = v.color;
        c.a *= alpha;
        col.push_back(c);
      }
      idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
      batches_.back().indexCount += 6;
    }
  }
  if (idx.empty()) return;
  mesh_.Clear();
  mesh_.SetVertices(std::move(pos));
  mesh_.SetUVs(std::move(uv));
  mesh_.SetColors(std::move(col));
  mesh_.SetTriangles(std::move(idx));
  for (const Batch& b : batches_) {
    // Materials are drawn at once, so the batch's texture can go straight into them.
    const_cast<Material*>(b.material)->SetMainTexture(b.texture);
    DrawItem d;
    d.mesh = &mesh_;
    d.material = b.material;
    d.firstIndex = b.firstIndex;
    d.indexCount = b.indexCount;
    d.depthTest = depthTest;
    backend.Draw(d);
  }
}

std::vector<Canvas*> Canvas::DrawOrder() {
  std::vector<Canvas*> roots = LiveRoots();
  std::vector<Canvas*> out;
  for (Camera* cam : Camera::allCameras())
    for (Canvas* c : CanvasesOf(*cam, roots))
      if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  for (Canvas* c : Overlays(roots)) out.push_back(c);
  return out;
}

}  // namespace rw
