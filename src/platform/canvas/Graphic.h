#pragma once
#include <memory>
#include <vector>

#include "platform/canvas/ChangeStamp.h"
#include "platform/canvas/VertexHelper.h"
#include "platform/core/Behaviour.h"
#include "platform/render/Material.h"

namespace rw {

class Camera;
class Canvas;
class RectTransform;

// Base of everything a canvas draws. Its geometry is batched with its neighbours in draw
// order (hierarchy order, later siblings on top) and built again only after a change:
// every setter that changes what is drawn moves changeStamp on.
class Graphic : public Behaviour {
 public:
  Graphic();
  ~Graphic() override;
  void Awake() override;

  Color color() const { return color_; }
  void SetColor(Color c) {
    if (c != color_) Touch();
    color_ = c;
  }
  // Whether pointer events may land on it.
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool v) { raycastTarget_ = v; }
  // A custom material (the light sweep), or null for the default UI material.
  const std::shared_ptr<Material>& material() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    Touch();
  }
  const Material& materialForRendering() const;
  virtual std::shared_ptr<Texture2D> mainTexture() const;

  RectTransform* rectTransform() const;
  // The nearest canvas above (or on) this object.
  Canvas* canvas() const;
  // The camera that sees the graphic for pointer tests: null for overlay canvases.
  Camera* eventCamera() const;

  // Fills `vh` in local space; `pixelsPerUnit` is the canvas's raster density.
  virtual void PopulateMesh(VertexHelper& vh, float pixelsPerUnit) = 0;
  // Whether it paints every pixel of its rectangle fully opaque, by its own colour,
  // texture and material (the canvas groups above are the canvas's to weigh).
  virtual bool PaintsOpaque() const { return false; }

  // Whether it takes pointer events now: a raycast target, enabled on an active object,
  // no canvas group above it blocking raycasts.
  bool IsRaycastable() const;
  // Whether the screen point falls inside its rectangle as the event camera sees it.
  bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;

  // Every raycastable graphic in draw order, the topmost last.
  static std::vector<Graphic*> RaycastTargets();

  uint64_t changeStamp() const { return changeStamp_; }
  // The default UI material, a colour without transparency and no mesh effect on the
  // object: what PaintsOpaque needs beside a full rectangle and an opaque texture.
  bool PlainOpaqueColour() const;
  // Marks its geometry for building again (subclasses' setters call it).
  void Touch() { changeStamp_ = NextChangeStamp(); }

 protected:
  friend struct GraphicFields;
  Color color_ = Color::white();
  bool raycastTarget_ = true;
  std::shared_ptr<Material> material_;

 private:
  uint64_t changeStamp_ = NextChangeStamp();
};

}  // namespace rw
