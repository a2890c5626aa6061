#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/render/Bounds.h"

namespace rw {

class Transform;

// Work a group skips while no camera sees it, done late once one does (an animator's
// pose, so the first frame in view shows what it would have shown anyway).
class LateWork {
 public:
  virtual void CatchUp() = 0;

 protected:
  ~LateWork() = default;

 private:
  friend class RenderGroup;
  LateWork* nextLate_ = nullptr;  // the group's waiting list, linked through its members
};

// Culls everything drawn below its object as one: while the group's box lies outside a
// camera's view, none of its renderers or world-space canvases is visited for it. The box
// is `center`/`size` in this object's space (for what the renderers below cannot tell,
// such as labels), grown to hold each renderer below turned any way about its pivot; it
// is worked out again whenever the scene's structure changes, so it is for objects whose
// meshes keep their shape. A renderer that cannot bound what it draws (particles) keeps
// its group always in view.
class RenderGroup : public Component {
 public:
  Vector3 center;
  Vector3 size;

  RenderGroup();
  ~RenderGroup() override;

  // The group of `t`: on its object or the nearest one above it; null when none.
  static RenderGroup* Of(const Transform* t);

  // Whether a camera saw the box in the last frame drawn (true before any frame is).
  bool seenLastFrame() const { return seen_ != 0 || !tested_; }
  // Whether the camera at `index` of this frame's draw order sees it (from the start of
  // the render pass on; an index past 31 always sees it).
  bool SeenBy(int index) const { return index < 0 || index > 31 || (seen_ >> index & 1u) != 0; }
  bool seen() const { return seen_ != 0; }

  // `w` runs when the group comes into view (once per Defer); one that goes before then
  // takes itself off with Forget.
  void Defer(LateWork* w);
  void Forget(LateWork* w);
  // Runs and empties the waiting list.
  void CatchUp();

 private:
  friend class RenderSystem;
  Bounds local_;         // this object's space
  bool bounded_ = false;  // false: something below cannot be bounded, or nothing is known
  bool tested_ = false;
  uint32_t seen_ = 0;    // bit i: seen by camera i this frame
  uint32_t slot_ = 0;    // the render system's index for it
  LateWork* late_ = nullptr;
};

}  // namespace rw
