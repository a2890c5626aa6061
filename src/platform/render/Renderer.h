#pragma once
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/ViewFrustum.h"
#include "platform/render/Material.h"
#include "platform/render/RenderBackend.h"

namespace rw {

class Camera;

// One thing to draw this frame, with what the sort needs.
struct RenderItem {
  DrawItem draw;
  int queue = kGeometryQueue;
  int sortingOrder = 0;
  float distance = 0;  // from the camera, along its forward axis
};

// A camera as the collection pass sees it, worked out once per camera and frame.
struct RenderView {
  const Camera& camera;
  Vector3 eye;
  Vector3 forward;
  ViewFrustum frustum;
};

// Base of everything drawn in the 3D passes. Renderers share their material until
// material() asks for an instance of their own.
class Renderer : public Component {
 public:
  Renderer();
  ~Renderer() override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool e);
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int o) { sortingOrder_ = o; }

  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> m);
  // This renderer's own copy of its material, made on first use.
  std::shared_ptr<Material> material();
  /// Takes `m` as this renderer's own material (material() will not copy it again).
  void SetMaterial(std::shared_ptr<Material> m);

  // Appends what this renderer draws for the view.
  virtual void Collect(const RenderView& view, std::vector<RenderItem>& out) = 0;
  // The world box that Collect culls with, as placed now; false when it draws nothing
  // now or cannot tell where it draws (what it draws moves on its own).
  virtual bool CullBounds(Bounds& /*world*/) { return false; }

 protected:
  // The material to draw with: the renderer's, else `fallback`.
  const Material* DrawMaterial(const std::shared_ptr<Material>& fallback) const;
  // Appends the mesh unless its placed bounds lie outside the view; false if culled.
  /// Adds the mesh's draw unless its bounds (grown by `margin` world units on every
  /// side) lie outside the view; false when culled.
  bool Push(const RenderView& view, const Mesh& mesh, const Material& mat, std::vector<RenderItem>& out,
            const Matrix4x4& model, float margin = 0) const;

  std::shared_ptr<Material> material_;
  bool enabled_ = true;
  int sortingOrder_ = 0;
  bool instanced_ = false;

  friend struct RendererFields;
};

}  // namespace rw
