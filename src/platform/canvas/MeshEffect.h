#pragma once
#include "platform/canvas/ChangeStamp.h"
#include "platform/canvas/VertexHelper.h"
#include "platform/core/Behaviour.h"

namespace rw {

// Rewrites the geometry of the Graphic on the same object before it is batched.
class MeshEffect : public Behaviour {
 public:
  MeshEffect() { AddKind(kMeshEffect); }
  virtual void ModifyMesh(VertexHelper& vh) = 0;
  uint64_t changeStamp() const { return changeStamp_; }

 protected:
  void Touch() { changeStamp_ = NextChangeStamp(); }

 private:
  uint64_t changeStamp_ = NextChangeStamp();
};

}  // namespace rw
