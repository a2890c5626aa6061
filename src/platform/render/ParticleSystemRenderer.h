#pragma once
#include "platform/core/Ref.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace rw {

class ParticleSystem;

// Draws the particles of the ParticleSystem on its object as camera-facing quads.
class ParticleSystemRenderer : public Renderer {
 public:
  ParticleSystemRenderer();
  void Collect(const RenderView& view, std::vector<RenderItem>& out) override;

 private:
  Mesh mesh_;
  // Scratch of Collect, kept so a burst redrawn every frame allocates nothing once warm.
  std::vector<Vector3> v_;
  std::vector<Vector2> uv_;
  std::vector<Color> c_;
  std::vector<int> t_;
  Material defaultMaterial_;
  Ref<ParticleSystem> system_;  // kept while the object's components stay as they were
  uint64_t systemVersion_ = 0;
};

}  // namespace rw
