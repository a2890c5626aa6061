/*
 * Registers each renderer for its lifetime, tracks whether its material is shared or its own, and
 * turns a placed mesh into a draw entry. Creation, destruction and a real change of the enabled
 * flag each touch the GameObject structure. A derived renderer picks a material with DrawMaterial
 * and passes it to Push, which culls and then fills in what the sort needs.
 */
#include "platform/render/Renderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/Registry.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

struct RendererFields {
  static void Add(FieldBuilder<Renderer>& f) {
    f.Field("enabled", &Renderer::enabled_);
    f.Field("material", &Renderer::material_);
    f.Field("sortingOrder", &Renderer::sortingOrder_);
  }
};
RW_COMPONENT(Renderer, Component, f) { RendererFields::Add(f); }

Renderer::Renderer() {
  Registry<Renderer>::Add(this);
  GameObject::TouchStructure();
}
Renderer::~Renderer() {
  Registry<Renderer>::Remove(this);
  GameObject::TouchStructure();
}

void Renderer::SetEnabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  GameObject::TouchStructure();  // the render system's list of live renderers
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  material_ = std::move(m);
  instanced_ = false;
}

std::shared_ptr<Material> Renderer::material() {
  if (!instanced_) {
    // Edits to the copy do not reach renderers that share the original. Without a material, a
    // default one is copied.
    auto copy = std::make_shared<Material>(material_ ? *material_ : Material());
    copy->name += " (Instance)";
    material_ = copy;
    instanced_ = true;
  }
  return material_;
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
  material_ = std::move(m);
  instanced_ = true;
}

const Material* Renderer::DrawMaterial(const std::shared_ptr<Material>& fallback) const {
  return material_ ? material_.get() : fallback.get();
}

bool Renderer::Push(const RenderView& view, const Mesh& mesh, const Material& mat, std::vector<RenderItem>& out,
                    const Matrix4x4& model, float margin) const {
  Bounds world = TransformBounds(model, mesh.bounds());
  world.extents += Vector3(margin, margin, margin);
  if (!view.frustum.Intersects(world)) return false;
  RenderItem& it = out.emplace_back();
  // Plain pointers: mesh and material must outlive the list.
  it.draw.mesh = &mesh;
  it.draw.material = &mat;
  it.draw.model = model;
  it.queue = mat.renderQueue();
  it.sortingOrder = sortingOrder_;
  // Depth along the view axis: with the eye at the origin, forward (0, 0, 1) and centre (3, 0, 10)
  // this is 10.
  it.distance = Vector3::Dot(world.center - view.eye, view.forward);
  return true;
}

}  // namespace rw
