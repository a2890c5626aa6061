#pragma once
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace rw {

// Draws the particles of the ParticleSystem on its object as camera-facing quads.
class ParticleSystemRenderer : public Renderer {
 public:
  ParticleSystemRenderer();
  void Collect(const Camera& camera, std::vector<RenderItem>& out) override;

 private:
  Mesh mesh_;
  Material defaultMaterial_;
};

}  // namespace rw
