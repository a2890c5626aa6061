/*
 * Casts a ray through a screen point onto a rectangle's plane and reports the hit in world or
 * local space, or whether it lies inside the rectangle. The queries are layered: containment asks
 * for the local point, which asks for the world point. A failure at the plane step is passed up as
 * false and leaves the caller's output unwritten.
 */
#include "platform/canvas/RectTransformUtility.h"

#include <cmath>

#include "platform/canvas/RectTransform.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace rw {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 sp,
                                                              const Camera* cam, Vector3& world) {
  if (!rect) return false;
  Ray ray = cam ? cam->ScreenPointToRay(sp) : Ray({sp.x, sp.y, -100000}, Vector3::forward());
  const Transform* t = rect->transform();
  Vector3 normal = t->rotation() * Vector3::forward();
  float denom = Vector3::Dot(ray.direction, normal);
  // Here the ray runs nearly parallel to the plane, and dividing by so small a number would give a
  // huge or infinite distance.
  if (std::abs(denom) < 1e-6f) return false;
  float dist = Vector3::Dot(t->position() - ray.origin, normal) / denom;
  if (dist < 0) return false;
  world = ray.GetPoint(dist);
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 sp,
                                                              const Camera* cam, Vector2& local) {
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, sp, cam, world)) return false;
  Vector3 l = rect->transform()->InverseTransformPoint(world);
  local = {l.x, l.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 sp, const Camera* cam) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, sp, cam, local)) return false;
  Rect r = rect->rect();
  // Both edges count as inside, so a point on a border shared by two rectangles is in both.
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vector3 world) {
  if (!cam) return {world.x, world.y};
  Vector3 s = cam->WorldToScreenPoint(world);
  return {s.x, s.y};
}

}  // namespace rw
