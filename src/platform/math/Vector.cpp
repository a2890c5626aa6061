/*
 * Implements the longer vector operations: bounded steps, angles, spherical blending, projection
 * and spring smoothing. Each works on values passed in and keeps no state; SmoothDamp alone writes
 * back, through the caller's velocity. Tests for tiny lengths come before the divisions that
 * depend on them.
 */
#include "platform/math/Vector.h"

#include <cstdio>

namespace rw {

Vector2 Vector2::MoveTowards(Vector2 cur, Vector2 target, float maxDelta) {
  Vector2 d = target - cur;
  float dist = d.magnitude();
  // The zero test matters when maxDelta is negative, as the division below would then be 0 / 0.
  if (dist <= maxDelta || dist == 0.0f) return target;
  return cur + d / dist * maxDelta;
}

float Vector2::Angle(Vector2 a, Vector2 b) { return Vector3::Angle(Vector3(a), Vector3(b)); }

std::string Vector3::ToString() const {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", x, y, z);
  return buf;
}

Vector3 Vector3::MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
  Vector3 d = target - cur;
  float dist = d.magnitude();
  if (dist <= maxDelta || dist == 0.0f) return target;
  return cur + d / dist * maxDelta;
}

float Vector3::Angle(Vector3 a, Vector3 b) {
  float denom = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  float c = Mathf::Clamp(Dot(a, b) / denom, -1.0f, 1.0f);
  return std::acos(c) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  float a = Angle(from, to);
  // The cross product's side of the axis gives the sign: from +z to +x about up it points along
  // +y, so the result is +90.
  return Dot(axis, Cross(from, to)) < 0.0f ? -a : a;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
  t = Mathf::Clamp01(t);
  float la = a.magnitude(), lb = b.magnitude();
  if (la < 1e-5f || lb < 1e-5f) return LerpUnclamped(a, b, t);
  Vector3 na = a / la, nb = b / lb;
  float d = Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f);
  float theta = std::acos(d) * t;
  // Removing the part of nb along na leaves the direction of turn, perpendicular to na.
  Vector3 rel = nb - na * d;
  if (rel.sqrMagnitude() < 1e-12f) {
    if (d > 0) return LerpUnclamped(a, b, t);
    // Opposite directions: turn about any axis perpendicular to a.
    rel = std::fabs(na.x) < 0.9f ? Cross(na, Vector3::right()) : Cross(na, Vector3::up());
  }
  rel.Normalize();
  Vector3 dir = na * std::cos(theta) + rel * std::sin(theta);
  // From (2, 0, 0) to (0, 4, 0) at t = 0.5 the direction is at 45 degrees and the length 3.
  return dir * (la + (lb - la) * t);
}

Vector3 Vector3::Project(Vector3 v, Vector3 n) {
  float sq = n.sqrMagnitude();
  if (sq < 1e-15f) return {};
  // Dividing by the squared length means n need not be a unit vector.
  return n * (Dot(v, n) / sq);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 n) { return v - Project(v, n); }

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  float sq = v.sqrMagnitude();
  if (sq > maxLength * maxLength) return v.normalized() * maxLength;
  return v;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates exp(-x) without the library call: x = 1 gives 0.3683 against 0.3679.
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vector3 change = current - target;
  Vector3 originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  float sq = change.sqrMagnitude();
  if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
  // The clamped change implies a nearer target for this step; originalTo keeps the real one for
  // the overshoot test.
  target = current - change;
  Vector3 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * e;
  Vector3 output = target + (change + temp) * e;
  // True once the step has passed the real target; the result then snaps to it and the velocity
  // becomes zero.
  if (Dot(originalTo - current, output - originalTo) > 0.0f) {
    output = originalTo;
    velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : Vector3{};
  }
  return output;
}

}  // namespace rw
