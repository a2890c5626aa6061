// Render: meshes, materials, built-in shaders, textures, sprites, fonts and 3D text,
// cameras, one directional light, mesh and particle renderers, debug lines, and the
// display (window, offscreen or headless) with PNG screenshots, drawn in the Render phase.
// Depends on: core, resources (asset loaders), storage, input (the F3 overlay key),
// device (screen size), app (the display seam), SDL2, OpenGL ES 3 through libepoxy,
// SDL2_ttf, stb_image.
// Does not: lay out UI (canvas does), run physics, or draw anything headless (the null
// backend only counts).
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderGroup.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderWarmup.h"
#include "platform/render/ViewFrustum.h"

namespace rw {

class Camera;
class Mesh;

enum class RenderPassStage {
  BeforeCameras,  // layout and geometry that every camera then draws
  AfterCamera,    // after a camera's transparent queue (its canvases)
  Overlay,        // after every camera, in screen pixels (overlay canvases)
};

struct RenderContext {
  RenderBackend& backend;
  Camera* camera = nullptr;  // null for BeforeCameras and Overlay
  ViewUniforms view;
  ViewFrustum frustum{};  // the camera's, for AfterCamera
  int cameraIndex = -1;   // the camera's place in this frame's draw order (RenderGroup::SeenBy)
};

// Draws the frame in the Render phase: per camera by depth, opaque front to back,
// transparent back to front, then its canvases; then overlay canvases and the debug
// lines. Other modules (the canvas) add their passes with AddPass. The live renderers
// are listed by group and kept until the scene's structure changes; a group outside a
// camera's view is passed over whole, and work it put off catches up when it is seen.
class RenderSystem : public WorldService {
 public:
  RenderSystem();
  ~RenderSystem() override;

  void Render();
  // Draw calls and triangles of the last rendered frame.
  const RenderStats& lastFrame() const { return lastFrame_; }
  // The built-in shaders all prepared (see kWarmPerFrame).
  bool warmedUp() const { return warmup_.done(); }

  using Pass = std::function<void(RenderPassStage, RenderContext&)>;
  /// Kept for the whole process and run in the order added, at each stage.
  static void AddPass(Pass pass);

  // The current world's render system (made on first use).
  static RenderSystem& Ensure();

  // Said before the cameras draw (a pass's BeforeCameras stage): this frame `by` draws an
  // opaque picture over its whole view, so the cameras drawn before it, inside that view,
  // would not be seen. Those only upload what they would draw. Null: an overlay over
  // every camera.
  void CoverScreen(const Camera* by);

 private:
  void DrawCamera(Camera& cam, int index, RenderBackend& backend);
  void DrawDebugLines(RenderBackend& backend);
  void RebuildLists();
  void TestGroups();
  // Whether camera `index` draws under a cover this frame.
  bool Covered(size_t index) const;

  // The built-in shaders are prepared a few a frame from the first frames on, the boot
  // frames before the first level, rather than all at that level's first draws.
  static constexpr int kWarmPerFrame = 4;
  // ...only so far into a frame: the frame the first level is built in (11 ms before it
  // draws) links none, where four took it past 25 ms; the frame after it does.
  static constexpr std::chrono::milliseconds kWarmUntil{8};
  // How far into a frame the cameras under a cover go on uploading: a level that arrives
  // under the splash is uploaded over its first frames there, not all in the frame it
  // is built in.
  static constexpr std::chrono::milliseconds kCoveredUploadsUntil{12};
  ShaderWarmup warmup_;
  int hook_ = 0;
  RenderStats lastFrame_;
  struct SortKey {
    uint64_t key;
    uint64_t tie;  // opaque: its own distance, then creation order; else creation order
    uint32_t index;
  };
  // Sets batchOf_ and batchNear_: the opaque items that share a draw (SharesDraw) under
  // one batch number, and each batch's nearest distance (of distances_).
  void FindBatches();
  struct Member {
    Renderer* renderer;
    uint32_t order;
  };
  struct Group {
    RenderGroup* group;  // null for the renderers of no group
    uint32_t begin, end;  // its renderers in members_
  };
  std::vector<RenderItem> items_;
  std::vector<uint32_t> itemOrder_;
  std::vector<SortKey> keys_;
  std::vector<uint32_t> distances_;  // of items_, as sortable integers
  std::vector<uint32_t> batchOf_;    // of items_; 0 for the transparent ones
  std::vector<uint32_t> batchNear_;   // per batch
  std::vector<uint32_t> batchFirst_;  // per batch, its first item
  std::vector<uint32_t> batchSlots_;  // open-addressed table of batch numbers by first item
  std::vector<const DrawItem*> run_;  // the items of one draw
  std::vector<Camera*> cameras_;
  std::vector<Member> members_;
  std::vector<Group> groups_;
  std::vector<ViewFrustum> frusta_;  // of cameras_
  std::vector<const Camera*> covers_;  // this frame's CoverScreen calls
  // Scratch of RebuildLists.
  struct Pending {
    Renderer* renderer;
    uint32_t order, slot;
  };
  std::vector<Pending> pending_;
  std::vector<Vector3> groupLo_, groupHi_;
  uint64_t listsVersion_ = ~0ull;
  std::unique_ptr<Mesh> lineMesh_;
};

}  // namespace rw
