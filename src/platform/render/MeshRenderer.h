#pragma once
#include "platform/render/Renderer.h"

namespace rw {

class MeshFilter;

// Draws the mesh of the MeshFilter on the same object.
class MeshRenderer : public Renderer {
 public:
  void Collect(const RenderView& view, std::vector<RenderItem>& out) override;
  bool CullBounds(Bounds& world) override;

 private:
  MeshFilter* Filter();

  MeshFilter* filter_ = nullptr;  // kept while the object's components stay as they were
  uint64_t filterVersion_ = 0;
};

}  // namespace rw
