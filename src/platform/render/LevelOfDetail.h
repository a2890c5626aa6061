// LevelOfDetail: which of its stand-ins a mesh is drawn with, from how many pixels its
// round detail covers in a camera's view.
// Depends on: render (the view, bounds). Does not: build the coarse meshes.
#pragma once
#include "platform/render/Bounds.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace rw {

class LevelOfDetail {
 public:
  // Below this many pixels across, a shape of half the segments and rings differs from
  // the full one by under a third of a pixel at its outline.
  static constexpr float kCoarseBelowPixels = 28;
  // Below this many, a shape of a quarter of them differs by under a third of a pixel too.
  static constexpr float kFarBelowPixels = 9;

  // The detail to draw `detailSize` world units at the near side of `world` with: Full
  // from kCoarseBelowPixels of the view's height on, Far below kFarBelowPixels, else Coarse.
  static MeshDetail Detail(const RenderView& view, const Bounds& world, float detailSize);
  // World units across the round cross-section of a round shape (local bounds `local`)
  // placed by `world`: round shapes turn about their own y axis, so this is the larger of
  // their x and z sizes; a pole's height is not detail that its coarse shape drops.
  static float RoundSize(const Matrix4x4& world, const Bounds& local);
};

}  // namespace rw
