#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/WorldShape.h"

namespace rw {

class Collider;
class Rigidbody;

// Trigger detection after each fixed step. A pair needs a rigidbody, so only colliders
// with one look for partners: among the others sorted by world bounds along the axis of
// widest spread (kept sorted from step to step), plus the few oversized ones (a ground)
// tried one by one. Candidates get an exact shape test; Enter/Stay/Exit come from
// comparing this step's overlapping pairs with the last step's. A collider that is
// disabled, deactivated or destroyed ends its pairs at once (Exit to the other side, and
// to its own object when that stays active).
class PhysicsSystem : public WorldService {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;
  static PhysicsSystem& Current() { return World::Current().Get<PhysicsSystem>(); }

  void Register(Collider* c);
  // notify: send the Exits of the collider's pairs (not while it is being freed).
  void Unregister(Collider* c, bool notify);
  void DetectTriggers();
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
               int layerMask, bool hitTriggers) const;

  int colliderCount() const { return static_cast<int>(colliders_.size()); }
  int pairCount() const { return static_cast<int>(pairs_.size()); }

 private:
  enum class Contact { Enter, Stay, Exit };
  struct Pair {
    Ref<Collider> a, b;
    bool touched = false;
  };
  struct Event {
    Contact type;
    uint64_t key;
    Ref<Collider> a, b;
  };
  static uint64_t PairKey(const Collider* a, const Collider* b);
  void Dispatch(const Event& e);
  void Send(Contact type, Collider* self, Collider* other);

  int hook_ = 0;
  std::vector<Collider*> colliders_;
  std::vector<WorldShape> shapes_;
  std::vector<Rigidbody*> bodies_;
  std::vector<char> large_;  // oversized along the sweep axis: kept out of order_
  std::vector<int> order_;   // the other collider indices, by bounds min on the sweep axis
  std::vector<float> orderMin_;
  std::vector<int> largeList_;
  int sweepAxis_ = 0;
  bool orderDirty_ = true;
  std::unordered_map<uint64_t, Pair> pairs_;
  std::vector<Event> events_;
};

}  // namespace rw
