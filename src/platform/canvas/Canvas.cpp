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

void LiveRoots(std::vector<Canvas*>& r) {
  r.clear();
  for (Canvas* c : Registry<Canvas>::All())
    if (c->enabled() && IsLive(c) && c->isRootCanvas()) r.push_back(c);
}

// Sorts `v` by (sortingOrder, `depth`) keeping the given order on ties. A plain sort
// over kept keys: the stable sort would take a scratch buffer every frame.
template <class Depth>
void SortCanvases(std::vector<Canvas*>& v, Depth depth) {
  struct Keyed {
    int sortingOrder;
    float depth;
    int order;
    Canvas* canvas;
  };
  static std::vector<Keyed> keyed;
  keyed.clear();
  for (size_t i = 0; i < v.size(); ++i) keyed.push_back({v[i]->sortingOrder(), depth(v[i]), static_cast<int>(i), v[i]});
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.order < b.order;
  });
  for (size_t i = 0; i < v.size(); ++i) v[i] = keyed[i].canvas;
}

// Canvases one camera draws: its camera canvases and the world-space ones it sees,
// world-space ones far to near.
void CanvasesOf(const Camera& cam, const std::vector<Canvas*>& roots, std::vector<Canvas*>& r) {
  r.clear();
  for (Canvas* c : roots)
    if ((c->renderMode() == RenderMode::WorldSpace && cam.Sees(c->gameObject()->layer())) ||
        (c->renderMode() == RenderMode::ScreenSpaceCamera && c->renderCamera() == &cam))
      r.push_back(c);
  Vector3 eye = cam.transform()->position(), fwd = cam.transform()->forward();
  SortCanvases(r, [&](Canvas* c) { return -Vector3::Dot(c->transform()->position() - eye, fwd); });
}

void Overlays(const std::vector<Canvas*>& roots, std::vector<Canvas*>& r) {
  r.clear();
  for (Canvas* c : roots)
    if (c->renderMode() != RenderMode::WorldSpace && !c->renderCamera()) r.push_back(c);
  SortCanvases(r, [](Canvas*) { return 0.0f; });
}

void CanvasPass(RenderPassStage stage, RenderContext& ctx) {
  // Rendering runs on the main thread only; kept lists spare a frame its allocations.
  static std::vector<Canvas*> roots, drawn;
  LiveRoots(roots);
  switch (stage) {
    case RenderPassStage::BeforeCameras:
      for (Canvas* c : roots) c->UpdateLayout();
      return;
    case RenderPassStage::AfterCamera:
      CanvasesOf(*ctx.camera, roots, drawn);
      for (Canvas* c : drawn) c->Draw(ctx.backend, c->renderMode() == RenderMode::WorldSpace);
      return;
    case RenderPassStage::Overlay:
      Overlays(roots, drawn);
      for (Canvas* c : drawn) c->Draw(ctx.backend, false);
      return;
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
  for (const auto& c : go->components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && !c->destroyPending() && g->enabled()) out.push_back(g);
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
  pos_.clear();
  uv_.clear();
  col_.clear();
  idx_.clear();
  batches_.clear();
  graphics_.clear();
  CollectGraphics(transform(), graphics_);
  for (Graphic* g : graphics_) {
    vh_.Clear();
    g->PopulateMesh(vh_, ppu);
    for (const auto& c : g->gameObject()->components())
      if (auto* e = dynamic_cast<MeshEffect*>(c.get()); e && !c->destroyPending() && e->enabled()) e->ModifyMesh(vh_);
    if (vh_.vertices.empty()) continue;
    const float alpha = CanvasGroup::EffectiveAlpha(g->transform());
    const Matrix4x4& m = g->transform()->localToWorldMatrix();
    const Material* mat = &g->materialForRendering();
    const auto& tex = g->mainTexture();
    if (batches_.empty() || batches_.back().material != mat || batches_.back().texture != tex)
      batches_.push_back({mat, tex, static_cast<int>(idx_.size()), 0});
    for (size_t q = 0; q + 3 < vh_.vertices.size(); q += 4) {
      int b = static_cast<int>(pos_.size());
      for (int k = 0; k < 4; ++k) {
        const UIVertex& v = vh_.vertices[q + k];
        pos_.push_back(m.MultiplyPoint3x4(v.position));
        uv_.push_back(v.uv);
        Color c = v.color;
        c.a *= alpha;
        col_.push_back(c);
      }
      idx_.insert(idx_.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
      batches_.back().indexCount += 6;
    }
  }
  if (idx_.empty()) return;
  mesh_.AssignVertices(pos_);
  mesh_.AssignUVs(uv_);
  mesh_.AssignColors(col_);
  mesh_.AssignTriangles(idx_);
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
  std::vector<Canvas*> roots, some, out;
  LiveRoots(roots);
  for (Camera* cam : Camera::allCameras()) {
    CanvasesOf(*cam, roots, some);
    for (Canvas* c : some)
      if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  Overlays(roots, some);
  out.insert(out.end(), some.begin(), some.end());
  return out;
}

}  // namespace rw
