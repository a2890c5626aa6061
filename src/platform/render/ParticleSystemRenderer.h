#pragma once
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace rw {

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
};

}  // namespace rw
