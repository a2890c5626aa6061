/*
 * Rotates points about a centre and measures signed angles between vectors.
 */
#include "runway/VectorHelper.h"

#include "platform/math/Quaternion.h"

using namespace rw;

Vector3 VectorHelper::RotateRound(Vector3 position, Vector3 center, Vector3 axis, float angle) {
  return center + Quaternion::AngleAxis(angle, axis) * (position - center);
}

float VectorHelper::GetAngle(Vector3 a, Vector3 b, Vector3 normal) {
  Vector3 c = Vector3::Cross(a, b);
  float alpha = Vector3::Angle(a, b);
  bool parallel = c == Vector3::zero();
  // Forward (0, 0, 1) to right (1, 0, 0) with normal (0, -1, 0): the dot product is -1, giving
  // +90.
  return (Vector3::Dot(normal, c) < 0 || parallel) ? alpha : -alpha;
}
