#include "platform/render/RenderSystem.h"

#include <algorithm>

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

  items_.clear();
  for (Renderer* rd : Registry<Renderer>::All())
    if (rd->enabled() && IsLive(rd) && cam.Sees(rd->gameObject()->layer())) rd->Collect(cam, items_);

  // Ties fall back to collection order, so the plain sorts (which need no scratch
  // buffer, unlike the stable ones) give a fixed order.
  for (size_t i = 0; i < items_.size(); ++i) items_[i].order = static_cast<int>(i);
  auto split = std::partition(items_.begin(), items_.end(), [](const RenderItem& i) { return i.queue < kTransparentQueue; });
  std::sort(items_.begin(), split, [](const RenderItem& a, const RenderItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.order < b.order;
  });
  std::sort(split, items_.end(), [](const RenderItem& a, const RenderItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.order < b.order;
  });
  for (auto& it : items_) backend.Draw(it.draw);

  RenderContext ctx{backend, &cam, v};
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
