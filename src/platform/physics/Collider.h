#pragma once
#include "platform/core/Behaviour.h"
#include "platform/physics/WorldShape.h"

namespace rw {

class Rigidbody;

// A volume that takes part in trigger detection and ray casts while it is enabled and
// its object is active. A pair reports OnTriggerEnter/Stay/Exit when at least one of
// the two is a trigger and at least one has a rigidbody (on its object or a parent).
class Collider : public Behaviour {
 public:
  ~Collider() override;

  bool isTrigger = false;

  // The rigidbody on this object or the nearest parent that has one; null if none.
  Rigidbody* attachedRigidbody() const;
  virtual WorldShape worldShape() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem;
  mutable Rigidbody* rigidbody_ = nullptr;
  mutable int rigidbodyGeneration_ = -1;
  int systemIndex_ = -1;  // place in the physics system's list, -1 when not registered
};

}  // namespace rw
