/*
 * Gives tweens one function name for blending each supported value type, so a templated tween
 * picks the right overload by type. Progress outside 0..1 extrapolates: 0 to 10 at 1.1 gives 11.
 */
#pragma once
#include <cmath>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"

namespace rw {

// Unclamped interpolation of every value type a tween can drive (eases may overshoot).
inline float TweenLerp(float a, float b, float t) { return a + (b - a) * t; }
inline double TweenLerp(double a, double b, float t) { return a + (b - a) * t; }
inline int TweenLerp(int a, int b, float t) {
  // Rounds to nearest, halves away from zero, instead of truncating: 0 to 5 at 0.5 is 2.5 and
  // gives 3.
  return static_cast<int>(std::lround(a + static_cast<double>(b - a) * t));
}
inline Vector2 TweenLerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
inline Vector3 TweenLerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
inline Vector4 TweenLerp(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
inline Color TweenLerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline Quaternion TweenLerp(const Quaternion& a, const Quaternion& b, float t) {
  return Quaternion::SlerpUnclamped(a, b, t);
}

}  // namespace rw
