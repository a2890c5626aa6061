/*
 * Draws a whole frame from one Render call, hooked into the world's Render phase. Renderers lie in
 * one array ordered by group, rebuilt when the structure version moves; the groups are then tested
 * against the cameras' frusta, and a camera collects items from the groups it sees, sorts them by
 * integer keys and draws matching neighbours together. The steps lean on each other: the group
 * test needs the rebuilt boxes, and a camera needs that test's frusta and seen bits, both indexed
 * by its place in cameras_. The work arrays are shared between cameras, so DrawCamera must not be
 * re-entered.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/render/Camera.h"
#include "platform/render/Debug.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/Registry.h"
#include "platform/render/Screen.h"
#include "platform/render/TextCache.h"
#include "platform/render/UploadOnlyBackend.h"
#include "platform/time/Time.h"

#if __has_include("platform/input/Input.h")
#include "platform/input/Input.h"
#define RW_HAS_INPUT 1
#endif

namespace rw {

namespace {
// Built at the first call, so a pass may be added from another file's static initialiser without
// depending on initialisation order.
std::vector<RenderSystem::Pass>& Passes() {
  static std::vector<RenderSystem::Pass> p;
  return p;
}
}  // namespace

RenderSystem::RenderSystem() : lineMesh_(std::make_unique<Mesh>()) {
  lineMesh_->name = "debug lines";
  warmup_.QueueBuiltins();
  // The hook captures `this`, so the destructor has to take it off again while a world is still
  // there to hold it.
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
  // A copy, not a reference: the subtractions at the end need the counts as they stood before
  // BeginFrame. 1200 draw calls here and 1260 at the end make 60 for the frame.
  RenderStats before = backend.stats();
  const int w = Screen::width(), h = Screen::height();
  backend.BeginFrame(w, h);
  if (!warmup_.done()) {
    // Into one pixel that the clear below covers: nothing of it is seen.
    backend.SetViewport(0, 0, 1, 1);
    warmup_.Step(backend, kWarmPerFrame, World::Current().frameStart() + kWarmUntil);
  }
  backend.SetViewport(0, 0, w, h);
  backend.Clear(true, true, Color::black());

  Camera::AllCameras(cameras_);
  // listsVersion_ starts at all ones, so the first frame builds the lists too.
  if (listsVersion_ != GameObject::structureVersion()) RebuildLists();
  // Runs every frame, rebuilt lists or not, since cameras and objects move without a change of
  // structure.
  TestGroups();

  RenderContext pre{backend};
  // Emptied before the BeforeCameras stage, because that is when CoverScreen fills it for the loop
  // over the cameras below.
  covers_.clear();
  for (auto& p : Passes()) p(RenderPassStage::BeforeCameras, pre);

  UploadOnlyBackend hidden(backend, World::Current().frameStart() + kCoveredUploadsUntil);
  for (size_t i = 0; i < cameras_.size(); ++i)
    DrawCamera(*cameras_[i], static_cast<int>(i), Covered(i) ? static_cast<RenderBackend&>(hidden) : backend);

  RenderContext overlay{backend};
  // The cameras leave their own viewports behind. With this projection one unit is one pixel of
  // the whole surface.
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
  lastFrame_.programLinks = after.programLinks - before.programLinks;
  lastFrame_.flushes = after.flushes - before.flushes;
}

void RenderSystem::CoverScreen(const Camera* by) { covers_.push_back(by); }

// True when a single cover drawn later holds this camera's whole rectangle; shared edges count as
// inside, and two covers that only together hide it do not. With cameras 0 and 2 both at 0,0
// 450x800, a cover by 2 hides 0, while a cover by 0 hides neither. A cover whose camera is not
// drawn this frame is ignored.
bool RenderSystem::Covered(size_t index) const {
  const Rect r = cameras_[index]->pixelRect();
  for (const Camera* by : covers_) {
    if (!by) return true;
    const auto at = std::find(cameras_.begin(), cameras_.end(), by);
    if (at == cameras_.end() || static_cast<size_t>(at - cameras_.begin()) <= index) continue;
    const Rect c = by->pixelRect();
    if (r.x >= c.x && r.y >= c.y && r.x + r.width <= c.x + c.width && r.y + r.height <= c.y + c.height) return true;
  }
  return false;
}

// Works in two passes: the first lists the live renderers with their group's slot and grows the
// group boxes, the second is a counting sort that lays the renderers out group by group in
// members_.
void RenderSystem::RebuildLists() {
  listsVersion_ = GameObject::structureVersion();
  constexpr uint32_t kNone = ~0u;
  // Slots of the last build would index the new arrays wrongly, so even groups that are not live
  // are reset.
  for (RenderGroup* g : Registry<RenderGroup>::All()) g->slot_ = kNone;
  // Group 0 holds the renderers of no group; the others come in order of first use.
  groups_.assign(1, Group{nullptr, 0, 0});
  pending_.clear();
  std::vector<Vector3>& lo = groupLo_;
  std::vector<Vector3>& hi = groupHi_;
  // Slot 0 gets a dummy box, so that lo, hi and groups_ share one index.
  lo.assign(1, {});
  hi.assign(1, {});
  auto slotOf = [&](RenderGroup* g) {
    if (g->slot_ != kNone) return g->slot_;
    g->slot_ = static_cast<uint32_t>(groups_.size());
    groups_.push_back({g, 0, 0});
    // An inside-out box: the first Min and Max against it give exactly the first renderer's box.
    // An authored size replaces it.
    const float inf = std::numeric_limits<float>::infinity();
    lo.push_back({inf, inf, inf});
    hi.push_back({-inf, -inf, -inf});
    g->bounded_ = true;
    if (g->size != Vector3::zero()) {
      const Bounds authored(g->center, g->size);
      lo.back() = authored.min();
      hi.back() = authored.max();
    }
    return g->slot_;
  };
  // Groups with no renderer below get a slot as well, so that their authored box is still worked
  // out.
  for (RenderGroup* g : Registry<RenderGroup>::All())
    if (IsLive(g)) slotOf(g);
  uint32_t order = 0;
  for (Renderer* rd : Registry<Renderer>::All()) {
    const uint32_t o = order++;
    if (!rd->enabled() || !IsLive(rd)) continue;
    RenderGroup* g = RenderGroup::Of(rd->transform());
    const uint32_t slot = g ? slotOf(g) : 0;
    // Listed before the bounds are looked at: a renderer that cannot be bounded must still be
    // drawn.
    pending_.push_back({rd, o, slot});
    if (!g || !g->bounded_) continue;
    // The renderer's box turned any way about its pivot, in the group's space.
    Bounds w;
    const Transform* gt = g->transform();
    const Vector3 gs = gt->lossyScale();
    // The smallest axis gives the largest, so safest, radius in group space: a world radius of 3
    // under scale (1, 2, 0.5) becomes 6. A zero axis cannot be divided by and leaves the group
    // unbounded.
    const float scale = std::min({std::abs(gs.x), std::abs(gs.y), std::abs(gs.z)});
    if (!rd->CullBounds(w) || scale <= 0) {
      g->bounded_ = false;
      continue;
    }
    const Vector3 pivot = rd->transform()->position();
    // Distance from pivot to box centre plus the box's half diagonal, the reach of its farthest
    // corner at any rotation. A centre 1 away with extents (1, 2, 2) gives 1 + 3 = 4 before the
    // scale.
    const float r = ((w.center - pivot).magnitude() + w.extents.magnitude()) / scale;
    const Vector3 c = gt->InverseTransformPoint(pivot);
    lo[slot] = Vector3::Min(lo[slot], c - Vector3(r, r, r));
    hi[slot] = Vector3::Max(hi[slot], c + Vector3(r, r, r));
  }
  for (size_t i = 1; i < groups_.size(); ++i) {
    RenderGroup* g = groups_[i].group;
    // Still inside out means neither an authored size nor a renderer gave a box; such a group
    // counts as always in view. The x axis is enough, as the three are set together.
    g->bounded_ = g->bounded_ && lo[i].x <= hi[i].x;
    if (g->bounded_) g->local_.SetMinMax(lo[i], hi[i]);
  }
  // Each group's renderers side by side, in creation order within a group.
  for (const Pending& p : pending_) ++groups_[p.slot].end;
  // Turns counts into ranges: counts 2, 3, 1 give begins 0, 2, 5. `end` restarts at `begin` and
  // serves as the write position below, so it finishes one past the group's last member.
  uint32_t at = 0;
  for (Group& g : groups_) {
    const uint32_t n = g.end;
    g.begin = g.end = at;
    at += n;
  }
  members_.resize(pending_.size());
  for (const Pending& p : pending_) members_[groups_[p.slot].end++] = {p.renderer, p.order};
}

void RenderSystem::TestGroups() {
  frusta_.clear();
  for (Camera* cam : cameras_) frusta_.push_back(ViewFrustum::FromMatrix(cam->projectionMatrix() * cam->worldToCameraMatrix()));
  const uint32_t all = ~0u;
  for (RenderGroup* g : Registry<RenderGroup>::All()) {
    if (!IsLive(g)) continue;
    g->tested_ = true;
    // seen_ has one bit per camera, and a shift by 32 or more is undefined, so beyond 32 cameras
    // culling by group is given up for the frame.
    if (!g->bounded_ || cameras_.size() > 32) {
      g->seen_ = all;
    } else {
      const Bounds box = TransformBounds(g->transform()->localToWorldMatrix(), g->local_);
      g->seen_ = 0;
      for (size_t i = 0; i < frusta_.size(); ++i)
        if (frusta_[i].Intersects(box)) g->seen_ |= 1u << i;
    }
    // Before any pass or camera runs, so that what they draw this frame already has the late work
    // in it.
    if (g->seen_ != 0) g->CatchUp();
  }
}

void RenderSystem::DrawCamera(Camera& cam, int index, RenderBackend& backend) {
  Rect r = cam.pixelRect();
  // Skips the AfterCamera passes as well.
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

  const RenderView view{cam, v.cameraPosition, cam.transform()->forward(), frusta_[static_cast<size_t>(index)]};
  items_.clear();
  itemOrder_.clear();
  for (const Group& g : groups_) {
    if (g.group && !g.group->SeenBy(index)) continue;
    for (uint32_t m = g.begin; m < g.end; ++m) {
      Renderer* rd = members_[m].renderer;
      // Asked again here, as the lists may be older than the last SetEnabled.
      if (!rd->enabled() || !cam.Sees(rd->gameObject()->layer())) continue;
      rd->Collect(view, items_);
      // Collect may append none, one or several items; each new one gets its renderer's order.
      // Growing from 5 items to 7 fills entries 5 and 6.
      itemOrder_.resize(items_.size(), members_[m].order);
    }
  }

  // One integer per item sorts the lot: queue, then for opaque items their batch's nearest
  // distance and its number, so that the items of a batch follow each other and draw as
  // one, near batches first; for transparent items their sorting order, then distance, far
  // first. Ties go by an opaque item's own distance, then collection order.
  distances_.clear();
  for (const RenderItem& it : items_) {
    uint32_t d;
    std::memcpy(&d, &it.distance, sizeof d);
    // Positive floats get the top bit set, negative ones are inverted: -1 becomes 0x407FFFFF, 0
    // becomes 0x80000000 and 1 becomes 0xBF800000, in rising order.
    distances_.push_back((d & 0x80000000u) ? ~d : d | 0x80000000u);  // float order as unsigned order
  }
  FindBatches();
  keys_.clear();
  for (size_t i = 0; i < items_.size(); ++i) {
    const RenderItem& it = items_[i];
    const uint64_t queue = static_cast<uint64_t>(std::clamp(it.queue, 0, 0xFFFF));
    const uint64_t order = itemOrder_[i];
    // Must be the same test as in FindBatches, which leaves the other items at batch 0.
    if (it.queue < kTransparentQueue) {
      const uint32_t b = batchOf_[i];
      // Queue in the top 16 bits, nearest distance in the next 32, batch number in the last 16.
      // Numbers 65536 apart look alike here, which can only cost merging: SharesDraw still decides
      // what is drawn together.
      keys_.push_back({queue << 48 | uint64_t{batchNear_[b]} << 16 | (b & 0xFFFF),
                       uint64_t{distances_[i]} << 32 | order, static_cast<uint32_t>(i)});
    } else {
      const uint64_t sorting = static_cast<uint64_t>(std::clamp(it.sortingOrder, -32768, 32767) + 32768);
      // Inverted while still 32 bits wide, so the far-first distance cannot spill into the sorting
      // order. Orders -1 and 0 become 32767 and 32768, lower drawn first.
      keys_.push_back({queue << 48 | sorting << 32 | ~distances_[i], order, static_cast<uint32_t>(i)});
    }
  }
  std::sort(keys_.begin(), keys_.end(), [](const SortKey& a, const SortKey& b) {
    if (a.key != b.key) return a.key < b.key;
    // std::sort is not stable; the index makes the order total and so the same on each run.
    return a.tie != b.tie ? a.tie < b.tie : a.index < b.index;
  });
  // Neighbours that share a draw go as one instanced draw.
  for (size_t i = 0; i < keys_.size();) {
    const DrawItem& first = items_[keys_[i].index].draw;
    run_.assign(1, &first);
    // Only neighbours in sorted order join, so merging never moves a transparent item past
    // another.
    for (++i; i < keys_.size() && SharesDraw(first, items_[keys_[i].index].draw); ++i)
      run_.push_back(&items_[keys_[i].index].draw);
    if (run_.size() == 1) backend.Draw(first);
    else backend.DrawInstances(run_.data(), static_cast<int>(run_.size()));
  }

  RenderContext ctx{backend, &cam, v, view.frustum, index};
  // Same backend as the camera's own items, so a covered camera's canvases only upload too.
  for (auto& p : Passes()) p(RenderPassStage::AfterCamera, ctx);
}

void RenderSystem::FindBatches() {
  constexpr uint32_t kEmpty = ~0u;
  batchOf_.assign(items_.size(), 0);
  batchNear_.clear();
  batchFirst_.clear();
  // A power of two at least twice the item count: 100 items get 256 slots. The mask below needs
  // the power of two, and the free half ensures that each probe ends.
  size_t size = 16;
  while (size < items_.size() * 2) size *= 2;
  batchSlots_.assign(size, kEmpty);
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].queue >= kTransparentQueue) continue;
    const DrawItem& d = items_[i].draw;
    // Pointers end in zero bits: mixed so that every bit reaches the slot.
    constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
    // The hash only picks where to start. Items that agree in these three fields but fail
    // SharesDraw move on to the next slot.
    uint64_t mix = reinterpret_cast<uintptr_t>(d.mesh) * kMix;
    mix = (mix ^ reinterpret_cast<uintptr_t>(d.material)) * kMix;
    mix = (mix ^ static_cast<uint32_t>(d.firstIndex)) * kMix;
    size_t h = static_cast<size_t>(mix >> 32) & (size - 1);
    for (;; h = (h + 1) & (size - 1)) {
      const uint32_t b = batchSlots_[h];
      if (b == kEmpty) {
        // The batch number is the size before the push, so batchNear_ and batchFirst_ must grow
        // together.
        batchSlots_[h] = static_cast<uint32_t>(batchNear_.size());
        batchOf_[i] = batchSlots_[h];
        batchNear_.push_back(distances_[i]);
        batchFirst_.push_back(static_cast<uint32_t>(i));
        break;
      }
      if (SharesDraw(items_[batchFirst_[b]].draw, d)) {
        batchOf_[i] = b;
        batchNear_[b] = std::min(batchNear_[b], distances_[i]);
        break;
      }
    }
  }
}

void RenderSystem::DrawDebugLines(RenderBackend& backend) {
  const auto& lines = Debug::lines();
  Camera* cam = Camera::main();
  if (lines.empty() || !cam) return;
  std::vector<Vector3> pos;
  std::vector<Color> col;
  std::vector<int> idx;
  for (auto& l : lines) {
    // Taken before the points are pushed, so it is the index of this line's start: the third line
    // uses 4 and 5.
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
  // Replaces the overlay's pixel projection, as the lines are in world space. The light fields
  // stay at their defaults; the line shader reads none.
  ViewUniforms v;
  v.view = cam->worldToCameraMatrix();
  v.proj = cam->projectionMatrix();
  backend.SetView(v);
  // Made once and kept for the process, which also keeps the raw pointer in the draw item valid.
  static const auto mat = std::make_shared<Material>(Shader::Find("Debug/Lines"));
  DrawItem d;
  d.mesh = lineMesh_.get();
  d.material = mat.get();
  d.topology = Topology::Lines;
  d.depthTest = false;
  backend.Draw(d);
}

}  // namespace rw
