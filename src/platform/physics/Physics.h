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

  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                      float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers);
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                      int layerMask = DefaultRaycastLayers);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = DefaultRaycastLayers);
};

}  // namespace rw
