#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "carpet/DestructibleBlock.h"
#include "carpet/IClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

// A flat slab of square blocks lying in its local x-y plane; circles and capsules are cut
// out of the blocks they touch with a polygon difference.
class NewDestructibleTerrain : public rw::Behaviour {
 public:
  std::shared_ptr<rw::Material> material;
  float blockSize = 1;
  int64_t blockSizeScaled = 0;
  float simplifyEpsilonPercent = 0;
  int32_t resolutionX = 10;
  int32_t resolutionY = 10;
  float depth = 1;
  float width = 0;
  float height = 0;
  std::vector<rw::Ref<DestructibleBlock>> blocks;

  void Awake() override;
  // Cuts `clip` out of every block it may touch; `clipperAction` runs once per block cut.
  void ExecuteClip(IClip* clip, const std::function<void()>& clipperAction = {});
  // World (x, z) of the slab's origin.
  rw::Vector2 GetPositionOffset() const;
  void UpdateBlockBounds(int x, int y);
  DestructibleBlock* CreateBlock();
  void Initialize();
  // Level-editing preview: a cube the size of the slab beside it, removed at set-up.
  void EditorInit();

 private:
  void UpdateEpsilon();
  ClipperLib::Clipper clipper_;
  ClipperLib::PolyTree tree_;
  ClipperLib::Paths result_;
  ClipperLib::Paths spare_;  // storage of result paths from earlier cuts
};
