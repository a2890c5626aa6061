// Canvas: the UI tree (canvases, a portrait scaler, RectTransform layout, images, raw
// images, text, groups, shadows and outlines), drawn in batches through render, and the
// event system that routes pointer events to the topmost raycast target.
// Depends on: core, render (meshes, materials, text rasterising, cameras), resources,
// input (pointer and touches), math, time.
// Does not: lay out by content (no layout groups), animate (tweens do), or load
// sprites and fonts itself (the resource store does).
#pragma once
#include <memory>
#include <vector>

#include "platform/canvas/VertexHelper.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Texture2D.h"

namespace rw {

class Graphic;
class RenderGroup;
struct ViewFrustum;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a UI tree. Screen-space canvases size their RectTransform to the screen
// (divided by the scale factor from a CanvasScaler) and place themselves: overlay
// canvases in screen pixels over everything, camera canvases `planeDistance` in front
// of their camera. World-space canvases stay where they are and draw with the 3D
// cameras after the transparent queue. Canvases draw in sortingOrder.
// Its geometry is built again only when what it draws changed: an element's setter,
// an object turned on or off, a transform below the canvas moved, the tree changed.
// World-space canvases build in their own space and draw with their matrix, so turning
// or moving one (a label facing the camera) costs nothing more.
class Canvas : public Behaviour {
 public:
  Canvas();
  ~Canvas() override;
  void Awake() override;

  RenderMode renderMode() const { return renderMode_; }
  // A canvas turned to world space keeps its last placement, which is then its own.
  void SetRenderMode(RenderMode m);
  Camera* worldCamera() const { return worldCamera_.get(); }
  void SetWorldCamera(Camera* c) { worldCamera_ = c; }
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float d) { planeDistance_ = d; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int o) { sortingOrder_ = o; }
  // Raster pixels per canvas unit for text on world-space canvases.
  float dynamicPixelsPerUnit() const { return dynamicPixelsPerUnit_; }
  void SetDynamicPixelsPerUnit(float v) { dynamicPixelsPerUnit_ = v; }
  float referencePixelsPerUnit() const { return 100; }
  // Screen pixels per canvas unit (1 for world space).
  float scaleFactor() const;

  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // The camera that draws it and sees it for pointer tests; null when it draws as an
  // overlay (also a camera canvas without a camera).
  Camera* renderCamera() const;

  // Places the canvas and lays out its rectangles, top down.
  void UpdateLayout();
  // Draws the batched geometry, built again first if anything in it changed, unless it
  // lies outside `frustum` (when given).
  void Draw(RenderBackend& backend, bool depthTest, const ViewFrustum* frustum = nullptr);
  std::vector<Graphic*> GraphicsInDrawOrder() const;
  int lastBatchCount() const { return static_cast<int>(batches_.size()); }
  // How many times its geometry was built.
  int buildCount() const { return buildCount_; }
  // Whether Draw has run once (its buffers are grown).
  bool drawnOnce() const { return drawnOnce_; }
  // The render group it is drawn in (RenderGroup::Of), kept while the scene's structure holds.
  RenderGroup* renderGroup();
  // Records this frame's content ahead of Draw, which then uses it, and says whether a
  // screen-space canvas paints its whole rectangle opaque with one graphic, so that
  // nothing drawn before it shows.
  bool RecordCover();

  // Root canvases in the order they draw: per camera by depth, then the overlays.
  static std::vector<Canvas*> DrawOrder();

 private:
  friend struct CanvasFields;
  struct Batch {
    const Material* material;
    std::shared_ptr<Texture2D> texture;
    int firstIndex, indexCount;
  };

  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera_;
  float planeDistance_ = 100;
  int sortingOrder_ = 0;
  float dynamicPixelsPerUnit_ = 1;
  bool drawnOnce_ = false;
  bool recordedAhead_ = false;  // RecordCover ran this frame; Draw takes its record
  bool covers_ = false;
  Ref<RenderGroup> group_;
  uint64_t groupVersion_ = ~0ull;

  // What the geometry was built from (see Record); `now_` is this draw's, to compare.
  void Record(float ppu);
  void Build(float ppu);

  Mesh mesh_;
  Vector3 lo_, hi_;  // bounds of the geometry, in the space it is built in
  int buildCount_ = 0;
  std::vector<uint32_t> built_, now_;
  std::vector<Batch> batches_;
  // Scratch of Draw, kept so a canvas redrawn every frame allocates nothing once warm.
  struct Drawn {
    Graphic* graphic;
    float alpha;  // of the canvas groups above it
  };
  std::vector<Drawn> drawn_;
  VertexHelper vh_;
  std::vector<Vector3> pos_;
  std::vector<Vector2> uv_;
  std::vector<Color> col_;
  std::vector<int> idx_;
};

}  // namespace rw
