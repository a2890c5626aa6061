#pragma once
#include "platform/core/Component.h"

namespace rw {

// Marks an object as a moving body for trigger reporting. There is no dynamics
// simulation: every body moves only by its transform, whatever isKinematic says.
class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  bool isKinematic = false;
  bool useGravity = true;
  float mass = 1.0f;

  // Changes whenever a rigidbody is made or destroyed (colliders re-resolve theirs).
  static int generation() { return generation_; }

 private:
  static inline int generation_ = 0;
};

}  // namespace rw
