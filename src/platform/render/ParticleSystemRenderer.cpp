/*
 * Turns the live particles of the system on the same object into a single mesh of quads, rebuilt
 * on every Collect because the corners depend on the camera's axes. The corners are worked out in
 * world space, so the mesh is pushed with an identity model matrix.
 */
#include "platform/render/ParticleSystemRenderer.h"

#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

RW_COMPONENT(ParticleSystemRenderer, Renderer, f) {}

ParticleSystemRenderer::ParticleSystemRenderer() : defaultMaterial_(Shader::Find("Particles/Additive")) {
  mesh_.name = "particles";
}

void ParticleSystemRenderer::Collect(const RenderView& view, std::vector<RenderItem>& out) {
  // The lookup is repeated only when the object's component version moves; a pending destroy is
  // tested on every call, apart from the version.
  if (systemVersion_ != gameObject()->componentsVersion()) {
    system_ = GetComponent<ParticleSystem>();
    systemVersion_ = gameObject()->componentsVersion();
  }
  ParticleSystem* ps = system_.get();
  if (ps && ps->destroyPending()) ps = nullptr;
  if (!ps || ps->particles().empty()) return;
  const bool local = ps->simulationSpace() == ParticleSpace::Local;
  const Matrix4x4& toWorld = transform()->localToWorldMatrix();
  // Halved so that a particle's size is the full edge of its quad: size 2 puts the corners 1 unit
  // from the centre along each axis.
  const Vector3 right = view.camera.transform()->right() * 0.5f, up = view.camera.transform()->up() * 0.5f;
  auto& v = v_;
  auto& uv = uv_;
  auto& c = c_;
  auto& t = t_;
  v.clear();
  uv.clear();
  c.clear();
  t.clear();
  for (const Particle& p : ps->particles()) {
    Vector3 centre = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
    Vector3 r = right * p.size, u = up * p.size;
    // Index of this quad's first corner: the third particle gets 8, so its triangles are 8, 9, 10
    // and 8, 10, 11.
    int b = static_cast<int>(v.size());
    v.insert(v.end(), {centre - r - u, centre - r + u, centre + r + u, centre + r - u});
    uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    c.insert(c.end(), {p.color, p.color, p.color, p.color});
    t.insert(t.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  mesh_.AssignVertices(v);
  mesh_.AssignUVs(uv);
  mesh_.AssignColors(c);
  mesh_.AssignTriangles(t);
  const Material* mat = material_.get();
  if (!mat) {
    defaultMaterial_.SetMainTexture(ps->texture() ? ps->texture() : ParticleSystem::DefaultTexture());
    mat = &defaultMaterial_;
  }
  // The particles sort against other items as one, by the depth of the object's own position along
  // the view direction.
  if (Push(view, mesh_, *mat, out, Matrix4x4::identity()))
    out.back().distance = Vector3::Dot(transform()->position() - view.eye, view.forward);
}

}  // namespace rw
