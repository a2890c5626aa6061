#pragma once
#include "platform/render/Renderer.h"

namespace rw {

// Draws the mesh of the MeshFilter on the same object.
class MeshRenderer : public Renderer {
 public:
  void Collect(const Camera& camera, std::vector<RenderItem>& out) override;
};

}  // namespace rw
