// StaticBatch: merges the meshes of a level's props that never move into a few meshes,
// one per material and ground cell, built when the level starts, a share a frame.
// Depends on: core (objects, transforms), render (meshes, renderers, filters).
// Does not: follow props that move or change material afterwards (they are not batched
// ones), or batch skinned, transparent or explicitly sorted renderers.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"

namespace rw {

class Mesh;
class Material;

// Put on the root of static props. From its first Update the enabled mesh renderers below it are
// disabled and drawn instead by child objects holding their meshes merged, in the root's
// space, per material and per kCellSize square of ground, so that a cell out of view is
// still culled. A merged mesh whose round shapes can drop detail carries coarse and far twins
// drawn where those shapes cover few pixels. About kVerticesPerFrame vertices are merged
// a frame, whole groups at a time, so the frame a big level starts in does not merge it
// all; props not merged yet draw on their own meanwhile.
class StaticBatch : public Behaviour {
 public:
  static constexpr float kCellSize = 8;
  static constexpr size_t kVerticesPerFrame = 20000;

  void Start() override;
  void Update() override;
  // Source renderers merged, and merged meshes made, since the last Start.
  int mergedRenderers() const { return merged_; }
  int batches() const { return batches_; }
  // Whether groups wait to be merged in the frames to come.
  bool merging() const { return next_ < groups_.size(); }

 private:
  struct Group {
    std::shared_ptr<Material> material;
    int layer, cellX, cellZ;
    std::vector<Ref<MeshRenderer>> sources;
    size_t vertices = 0;
  };
  // Merges groups from next_ on until the frame's share of vertices is used (at least one).
  void MergeSome();
  void MergeGroup(const Group& g);

  std::vector<Group> groups_;
  size_t next_ = 0;
  int merged_ = 0;
  int batches_ = 0;
};

}  // namespace rw
