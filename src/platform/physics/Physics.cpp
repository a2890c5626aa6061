/*
 * Static front for ray casts: the overloads funnel into the first, which passes queriesHitTriggers
 * to the current world's physics system.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"

namespace rw {

// Null when no collider is set; otherwise the collider must still be alive, as it is a plain
// pointer.
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
  return PhysicsSystem::Current().Raycast(origin, direction, hit, maxDistance, layerMask, queriesHitTriggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
}

}  // namespace rw
