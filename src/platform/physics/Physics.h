// Physics: box, sphere and capsule colliders with trigger detection after each fixed
// step (Enter/Stay/Exit to behaviours on both objects), ray casts with layer masks, and
// 2D edge chains kept as data.
// Depends on: core, math, log, serialize (collider fields).
// Does not: simulate dynamics (bodies move only by their transforms), resolve contacts,
// or hit EdgeCollider2D with rays.
#pragma once
#include <limits>

#include "platform/physics/RaycastHit.h"
#include "platform/render/Ray.h"

namespace rw {

// Queries against the enabled colliders of the world. A ray that starts inside a
// collider does not hit it; an empty layer mask hits nothing.
class Physics {
 public:
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr int AllLayers = ~0;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Whether ray casts hit trigger colliders.
  static inline bool queriesHitTriggers = true;

  /// The nearest hit within `maxDistance` world units; `direction` need not be normalised.
  /// False for a zero direction or a non-positive distance; `hit` is untouched on a miss.
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                      float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers);
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                      int layerMask = DefaultRaycastLayers);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = DefaultRaycastLayers);
};

}  // namespace rw
