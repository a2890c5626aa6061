/*
 * Enters each graphic in a registry for as long as it exists and answers what drawing and pointer
 * tests ask of it: material, texture, opacity, canvas and camera. RaycastTargets walks the
 * canvases and then their graphics in draw order, so a hit test has to search the result from the
 * back.
 */
#include "platform/canvas/Graphic.h"

#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/RectTransformUtility.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Registry.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

struct GraphicFields {
  static void Add(FieldBuilder<Graphic>& f) {
    f.Field("color", &Graphic::color_);
    f.Field("raycastTarget", &Graphic::raycastTarget_);
    f.Field("material", &Graphic::material_);
  }
};
RW_COMPONENT(Graphic, Behaviour, f) { GraphicFields::Add(f); }

Graphic::Graphic() {
  AddKind(kGraphic);
  Registry<Graphic>::Add(this);
}
Graphic::~Graphic() { Registry<Graphic>::Remove(this); }

void Graphic::Awake() {
  if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

const Material& Graphic::materialForRendering() const {
  // Built on the first call and shared by all graphics without a material of their own.
  static const auto ui = std::make_shared<Material>(Shader::Find("UI/Default"));
  return material_ ? *material_ : *ui;
}

std::shared_ptr<Texture2D> Graphic::mainTexture() const { return Texture2D::White(); }

bool Graphic::PlainOpaqueColour() const {
  if (material_ || color_.a < 1) return false;
  // An enabled mesh effect can rewrite the vertices, so the plain colour no longer proves that the
  // rectangle is covered. Disabled or dying effects do not count.
  for (const auto& c : gameObject()->components())
    if (c->Is(kMeshEffect) && !c->destroyPending() && static_cast<const Behaviour&>(*c).enabled()) return false;
  return true;
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

Camera* Graphic::eventCamera() const {
  // The camera comes from the root canvas, so a nested canvas is tested through its root's.
  // Without a canvas the answer is null, the same as for an overlay.
  Canvas* c = canvas();
  return c ? c->rootCanvas()->renderCamera() : nullptr;
}

bool Graphic::IsRaycastable() const {
  return raycastTarget_ && enabled() && IsLive(this) && CanvasGroup::BlocksRaycasts(transform());
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* cam) const {
  RectTransform* rt = rectTransform();
  return rt && RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint, cam);
}

std::vector<Graphic*> Graphic::RaycastTargets() {
  std::vector<Graphic*> out;
  for (Canvas* c : Canvas::DrawOrder())
    for (Graphic* g : c->GraphicsInDrawOrder())
      if (g->IsRaycastable()) out.push_back(g);
  return out;
}

}  // namespace rw
