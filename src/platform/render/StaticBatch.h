// StaticBatch: merges the meshes of a level's props that never move into a few meshes,
// one per material and ground cell, built once when the level starts.
// Depends on: core (objects, transforms), render (meshes, renderers, filters).
// Does not: follow props that move or change material afterwards (they are not batched
// ones), or batch skinned, transparent or explicitly sorted renderers.
#pragma once
#include <memory>

#include "platform/core/Behaviour.h"

namespace rw {

class Mesh;

// Put on the root of static props. At Start the enabled mesh renderers below it are
// disabled and drawn instead by child objects holding their meshes merged, in the root's
// space, per material and per kCellSize square of ground, so that a cell out of view is
// still culled. A merged mesh whose round shapes can drop detail carries a coarse twin
// drawn where those shapes cover few pixels.
class StaticBatch : public Behaviour {
 public:
  static constexpr float kCellSize = 8;

  void Start() override;
  // Source renderers merged, and merged meshes made, by the last Start.
  int mergedRenderers() const { return merged_; }
  int batches() const { return batches_; }

 private:
  int merged_ = 0;
  int batches_ = 0;
};

}  // namespace rw
