#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cstring>

#include "platform/render/Camera.h"
#include "platform/render/Debug.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/Registry.h"
#include "platform/render/Screen.h"
#include "platform/render/TextCache.h"
#include "platform/time/Time.h"

#if __has_include("platform/input/Input.h")
#include "platform/input/Input.h"
#define RW_HAS_INPUT 1
#endif

namespace rw {

namespace {
std::vector<RenderSystem::Pass>& Passes() {
  static std::vector<RenderSystem::Pass> p;
  return p;
}
}  // namespace

RenderSystem::RenderSystem() : lineMesh_(std::make_unique<Mesh>()) {
  lineMesh_->name = "debug lines";
  hook_ = World::Current().AddHook(FramePhase::Render, [this] { Render(); });
}

RenderSystem::~RenderSystem() {
  if (World::HasCurrent()) World::Current().RemoveHook(hook_);
}

RenderSystem& RenderSystem::Ensure() { return World::Current().Get<RenderSystem>(); }

void RenderSystem::AddPass(Pass pass) { Passes().push_back(std::move(pass)); }

void RenderSystem::Render() {
#ifdef RW_HAS_INPUT
  if (Input::GetKeyDown(KeyCode::F3)) Debug::SetOverlayVisible(!Debug::overlayVisible());
#endif
  RenderBackend& backend = RenderBackend::Current();
  RenderStats before = backend.stats();
  const int w = Screen::width(), h = Screen::height();
  backend.BeginFrame(w, h);
  backend.SetViewport(0, 0, w, h);
  backend.Clear(true, true, Color::black());

  RenderContext pre{backend};
  for (auto& p : Passes()) p(RenderPassStage::BeforeCameras, pre);

  for (Camera* cam : Camera::allCameras()) DrawCamera(*cam, backend);

  RenderContext overlay{backend};
  backend.SetViewport(0, 0, w, h);
  overlay.view.proj = Matrix4x4::Ortho(0, static_cast<float>(w), 0, static_cast<float>(h), -10000, 10000);
  backend.SetView(overlay.view);
  for (auto& p : Passes()) p(RenderPassStage::Overlay, overlay);

  if (Debug::overlayVisible()) DrawDebugLines(backend);
  Debug::EndFrame(Time::deltaTime());
  if (Time::frameCount() % 30 == 0) TextCache::Trim(4);

  const RenderStats& after = backend.stats();
  lastFrame_.drawCalls = after.drawCalls - before.drawCalls;
  lastFrame_.triangles = after.triangles - before.triangles;
  lastFrame_.meshUploads = after.meshUploads - before.meshUploads;
  lastFrame_.textureUploads = after.textureUploads - before.textureUploads;
  lastFrame_.stateChanges = after.stateChanges - before.stateChanges;
}

void RenderSystem::DrawCamera(Camera& cam, RenderBackend& backend) {
  Rect r = cam.pixelRect();
  if (r.width < 1 || r.height < 1) return;
  backend.SetViewport(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                      static_cast<int>(r.height));
  if (cam.clearFlags() == CameraClearFlags::SolidColor) backend.Clear(true, true, cam.backgroundColor());
  else if (cam.clearFlags() == CameraClearFlags::Depth) backend.Clear(false, true, {});

  ViewUniforms v;
  v.view = cam.worldToCameraMatrix();
  v.proj = cam.projectionMatrix();
  v.cameraPosition = cam.transform()->position();
  if (Light* l = Light::Active()) {
    v.lightDirection = l->transform()->forward();
    v.lightColor = l->color() * l->intensity();
    v.ambient = l->ambient();
  }
  backend.SetView(v);

  const RenderView view{cam, v.cameraPosition, cam.transform()->forward(), ViewFrustum::FromMatrix(v.proj * v.view)};
  items_.clear();
  for (Renderer* rd : Registry<Renderer>::All())
    if (rd->enabled() && IsLive(rd) && cam.Sees(rd->gameObject()->layer())) rd->Collect(view, items_);

  // One integer per item sorts the lot: queue, then (transparent only) sorting order,
  // then distance, near first for opaque and far first for transparent; ties keep the
  // collection order.
  keys_.clear();
  for (size_t i = 0; i < items_.size(); ++i) {
    const RenderItem& it = items_[i];
    const bool transparent = it.queue >= kTransparentQueue;
    uint32_t d;
    std::memcpy(&d, &it.distance, sizeof d);
    d = (d & 0x80000000u) ? ~d : d | 0x80000000u;  // float order as unsigned order
    if (transparent) d = ~d;
    const uint64_t queue = static_cast<uint64_t>(std::clamp(it.queue, 0, 0xFFFF));
    const uint64_t order = transparent ? static_cast<uint64_t>(std::clamp(it.sortingOrder, -32768, 32767) + 32768) : 0;
    keys_.push_back({queue << 48 | order << 32 | d, static_cast<uint32_t>(i)});
  }
  std::sort(keys_.begin(), keys_.end(), [](const SortKey& a, const SortKey& b) {
    return a.key != b.key ? a.key < b.key : a.index < b.index;
  });
  for (const SortKey& k : keys_) backend.Draw(items_[k.index].draw);

  RenderContext ctx{backend, &cam, v, view.frustum};
  for (auto& p : Passes()) p(RenderPassStage::AfterCamera, ctx);
}

void RenderSystem::DrawDebugLines(RenderBackend& backend) {
  const auto& lines = Debug::lines();
  Camera* cam = Camera::main();
  if (lines.empty() || !cam) return;
  std::vector<Vector3> pos;
  std::vector<Color> col;
  std::vector<int> idx;
  for (auto& l : lines) {
    idx.push_back(static_cast<int>(pos.size()));
    idx.push_back(static_cast<int>(pos.size()) + 1);
    pos.push_back(l.start);
    pos.push_back(l.end);
    col.push_back(l.color);
    col.push_back(l.color);
  }
  lineMesh_->Clear();
  lineMesh_->SetVertices(std::move(pos));
  lineMesh_->SetColors(std::move(col));
  lineMesh_->SetLines(std::move(idx));
  Rect r = cam->pixelRect();
  backend.SetViewport(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                      static_cast<int>(r.height));
  ViewUniforms v;
  v.view = cam->worldToCameraMatrix();
  v.proj = cam->projectionMatrix();
  backend.SetView(v);
  static const auto mat = std::make_shared<Material>(Shader::Find("Debug/Lines"));
  DrawItem d;
  d.mesh = lineMesh_.get();
  d.material = mat.get();
  d.topology = Topology::Lines;
  d.depthTest = false;
  backend.Draw(d);
}

}  // namespace rw
