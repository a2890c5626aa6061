#include "platform/canvas/Canvas.h"

#include <algorithm>
#include <bit>

#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/CanvasScaler.h"
#include "platform/canvas/Graphic.h"
#include "platform/canvas/MeshEffect.h"
#include "platform/canvas/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/render/Registry.h"
#include "platform/render/RenderGroup.h"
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

bool HasCanvas(const GameObject* go) {
  for (const auto& c : go->components())
    if (c->Is(Component::kCanvas) && !c->destroyPending()) return true;
  return false;
}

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

// A world-space canvas inside a render group that the camera (any camera, for -1) does
// not see is neither laid out nor drawn; it is laid out again before it is drawn.
bool Unseen(Canvas* c, int camera) {
  if (c->renderMode() != RenderMode::WorldSpace) return false;
  const RenderGroup* g = c->renderGroup();
  return g && (camera < 0 ? !g->seen() : !g->SeenBy(camera));
}

void CanvasPass(RenderPassStage stage, RenderContext& ctx) {
  // Rendering runs on the main thread only; kept lists spare a frame its allocations.
  // The roots are found once a frame, before the cameras draw.
  static std::vector<Canvas*> roots, drawn;
  switch (stage) {
    case RenderPassStage::BeforeCameras:
      LiveRoots(roots);
      for (Canvas* c : roots) {
        if (!Unseen(c, -1)) {
          c->UpdateLayout();
          if (c->renderMode() != RenderMode::WorldSpace && c->RecordCover())
            RenderSystem::Ensure().CoverScreen(c->renderCamera());
        } else if (!c->drawnOnce()) {
          // Built once where nothing is drawn, so its buffers grow now and not when first seen.
          static NullBackend nothing;
          c->UpdateLayout();
          c->Draw(nothing, true);
        }
      }
      return;
    case RenderPassStage::AfterCamera:
      CanvasesOf(*ctx.camera, roots, drawn);
      for (Canvas* c : drawn) {
        if (Unseen(c, ctx.cameraIndex)) continue;
        const bool world = c->renderMode() == RenderMode::WorldSpace;
        c->Draw(ctx.backend, world, world ? &ctx.frustum : nullptr);
      }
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
  if (auto* rt = RectTransform::Of(t->gameObject())) rt->ApplyLayout();
  for (Transform* c : t->children()) LayoutTree(c);
}

struct NoNodes {
  void Enter(const Transform*) {}
  void Leave() {}
};

// Visits the enabled graphics below `t` in draw order with the canvas-group alpha each
// one is drawn with; `alpha` is what the groups above `t` give. `nodes` hears of every
// active object on the way, before its graphics, and when its children are done.
template <class F, class Nodes = NoNodes>
void ForGraphics(const Transform* t, float alpha, F&& visit, Nodes&& nodes = {}) {
  const GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  nodes.Enter(t);
  float own = 1;
  bool cut = false;  // a group here ignores the ones above
  for (const auto& c : go->components()) {
    if (!c->Is(Component::kCanvasGroup) || c->destroyPending()) continue;
    const auto& g = static_cast<const CanvasGroup&>(*c);
    if (!g.enabled()) continue;
    own *= g.alpha();
    if ((cut = g.ignoreParentGroups())) break;
  }
  alpha = cut ? own : alpha * own;
  for (const auto& c : go->components())
    if (c->Is(Component::kGraphic) && !c->destroyPending())
      if (auto* g = static_cast<Graphic*>(c.get()); g->enabled()) visit(g, alpha);
  for (Transform* c : t->children()) ForGraphics(c, alpha, visit, nodes);
  nodes.Leave();
}

// Words that say what a canvas's geometry is built from, to compare frame to frame.
struct Signature {
  std::vector<uint32_t>& words;
  const Transform* root;

  void Put(uint32_t w) { words.push_back(w); }
  void Put(float f) { Put(std::bit_cast<uint32_t>(f)); }
  void Put(uint64_t w) {
    Put(static_cast<uint32_t>(w));
    Put(static_cast<uint32_t>(w >> 32));
  }
  void Put(const void* p) { Put(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
  void Put(Vector3 v) {
    Put(v.x);
    Put(v.y);
    Put(v.z);
  }
  // The object, its placement below the root (the root's own is the draw's matrix), its
  // rectangle's stamp and its mesh effects; the end marker keeps the tree's shape.
  void Enter(const Transform* t) {
    Put(static_cast<const void*>(t));
    if (t != root) {
      Put(t->localPosition());
      const Quaternion q = t->localRotation();
      Put(q.x);
      Put(q.y);
      Put(q.z);
      Put(q.w);
      Put(t->localScale());
    }
    for (const auto& c : t->gameObject()->components()) {
      if (c->destroyPending()) continue;
      if (c->Is(Component::kRectTransform)) Put(static_cast<const RectTransform&>(*c).changeStamp());
      if (c->Is(Component::kMeshEffect)) {
        const auto& e = static_cast<const MeshEffect&>(*c);
        Put(static_cast<const void*>(&e));
        Put(e.enabled() ? e.changeStamp() : 0);
      }
    }
  }
  void Leave() { Put(~0u); }
};

// Whether the rectangle of `g` holds the whole of `canvas`'s: its four corners, carried
// into the graphic's space, lie inside (a little slack for rounding).
bool Holds(const Graphic& g, const Canvas& canvas) {
  const RectTransform* own = g.rectTransform();
  const RectTransform* whole = canvas.GetComponent<RectTransform>();
  if (!own || !whole) return false;
  const Rect r = own->rect(), c = whole->rect();
  const Matrix4x4 m = g.transform()->worldToLocalMatrix() * canvas.transform()->localToWorldMatrix();
  const float slack = 1e-3f * std::max(r.width, r.height);
  for (int k = 0; k < 4; ++k) {
    const Vector3 p = m.MultiplyPoint3x4({k & 1 ? c.x + c.width : c.x, k & 2 ? c.y + c.height : c.y, 0});
    if (p.x < r.x - slack || p.x > r.x + r.width + slack || p.y < r.y - slack || p.y > r.y + r.height + slack)
      return false;
  }
  return true;
}

// A graphic's matrix into the space of `root`, an object above it, from the local
// placements in between.
Matrix4x4 ToRoot(const Transform* t, const Transform* root) {
  Matrix4x4 m = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
  for (const Transform* p = t->parent(); p && p != root; p = p->parent())
    m = Matrix4x4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
  return m;
}

}  // namespace

Canvas::Canvas() {
  AddKind(kCanvas);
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
    if (HasCanvas(t->gameObject())) return false;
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
  ForGraphics(transform(), 1, [&](Graphic* g, float) { out.push_back(g); });
  return out;
}

RenderGroup* Canvas::renderGroup() {
  if (groupVersion_ != GameObject::structureVersion()) {
    group_ = RenderGroup::Of(transform());
    groupVersion_ = GameObject::structureVersion();
  }
  return group_.get();
}

bool Canvas::RecordCover() {
  Record(renderMode_ == RenderMode::WorldSpace ? dynamicPixelsPerUnit_ : scaleFactor());
  recordedAhead_ = true;
  return covers_;
}

void Canvas::Record(float ppu) {
  now_.clear();
  drawn_.clear();
  covers_ = false;
  const bool screen = renderMode_ != RenderMode::WorldSpace;
  Signature sig{now_, transform()};
  sig.Put(static_cast<uint32_t>(renderMode_));
  sig.Put(ppu);
  // Screen-space geometry is built in world space (pixel-snapped text stays where it was
  // placed), so the canvas's own placement is part of it.
  if (screen)
    for (const auto& col : transform()->localToWorldMatrix().m)
      for (float f : col) sig.Put(f);
  ForGraphics(
      transform(), CanvasGroup::EffectiveAlpha(transform()->parent()),
      [&](Graphic* g, float alpha) {
        drawn_.push_back({g, alpha});
        if (screen && !covers_ && alpha >= 1 && g->PaintsOpaque()) covers_ = Holds(*g, *this);
        sig.Put(static_cast<const void*>(g));
        sig.Put(g->changeStamp());
        sig.Put(alpha);
      },
      sig);
}

void Canvas::Build(float ppu) {
  ++buildCount_;
  const bool world = renderMode_ == RenderMode::WorldSpace;
  pos_.clear();
  uv_.clear();
  col_.clear();
  idx_.clear();
  batches_.clear();
  Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (const auto& [g, alpha] : drawn_) {
    vh_.Clear();
    g->PopulateMesh(vh_, ppu);
    for (const auto& c : g->gameObject()->components())
      if (c->Is(kMeshEffect) && !c->destroyPending())
        if (auto* e = static_cast<MeshEffect*>(c.get()); e->enabled()) e->ModifyMesh(vh_);
    if (vh_.vertices.empty()) continue;
    const Matrix4x4 m = world ? ToRoot(g->transform(), transform()) : g->transform()->localToWorldMatrix();
    const Material* mat = &g->materialForRendering();
    const bool hideClear = mat->shader() && mat->shader()->vertexAlphaHides;
    const auto& tex = g->mainTexture();
    for (size_t q = 0; q + 3 < vh_.vertices.size(); q += 4) {
      const UIVertex* v = &vh_.vertices[q];
      // A quad that is fully transparent (a cover faded out, a hidden hint) is not drawn.
      if (hideClear && (alpha == 0 || (v[0].color.a == 0 && v[1].color.a == 0 && v[2].color.a == 0 && v[3].color.a == 0)))
        continue;
      if (batches_.empty() || batches_.back().material != mat || batches_.back().texture != tex)
        batches_.push_back({mat, tex, static_cast<int>(idx_.size()), 0});
      int b = static_cast<int>(pos_.size());
      for (int k = 0; k < 4; ++k) {
        const Vector3 p = m.MultiplyPoint3x4(v[k].position);
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
        pos_.push_back(p);
        uv_.push_back(v[k].uv);
        Color c = v[k].color;
        c.a *= alpha;
        col_.push_back(c);
      }
      idx_.insert(idx_.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
      batches_.back().indexCount += 6;
    }
  }
  lo_ = lo;
  hi_ = hi;
  if (idx_.empty()) return;
  mesh_.AssignVertices(pos_);
  mesh_.AssignUVs(uv_);
  mesh_.AssignColors(col_);
  mesh_.AssignTriangles(idx_);
}

void Canvas::Draw(RenderBackend& backend, bool depthTest, const ViewFrustum* frustum) {
  drawnOnce_ = true;
  const bool world = renderMode_ == RenderMode::WorldSpace;
  const float ppu = world ? dynamicPixelsPerUnit_ : scaleFactor();
  if (!recordedAhead_) Record(ppu);
  recordedAhead_ = false;
  if (buildCount_ == 0 || now_ != built_) {
    Build(ppu);
    built_ = now_;  // a copy: both keep their storage for the next draw
  }
  if (batches_.empty()) return;
  const Matrix4x4 model = world ? transform()->localToWorldMatrix() : Matrix4x4::identity();
  if (frustum) {
    Vector3 lo = lo_, hi = hi_;
    if (world) {  // the box around the built box's corners in the world
      lo = {1e30f, 1e30f, 1e30f};
      hi = -lo;
      for (int k = 0; k < 8; ++k) {
        const Vector3 p = model.MultiplyPoint3x4({k & 1 ? hi_.x : lo_.x, k & 2 ? hi_.y : lo_.y, k & 4 ? hi_.z : lo_.z});
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
      }
    }
    Bounds box;
    box.SetMinMax(lo, hi);
    if (!frustum->Intersects(box)) return;
  }
  for (const Batch& b : batches_) {
    // Materials are drawn at once, so the batch's texture can go straight into them.
    const_cast<Material*>(b.material)->SetMainTexture(b.texture);
    DrawItem d;
    d.mesh = &mesh_;
    d.material = b.material;
    d.model = model;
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
