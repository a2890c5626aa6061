#pragma once
#include <string>
#include <vector>

#include "platform/math/Vector.h"

namespace rw {

enum class CurveProperty { LocalPosition, LocalEulerAngles, LocalScale };
enum class CurveInterpolation { Smooth, Linear, Constant };

// Key frames of one vector property of one bone, addressed by its path below the
// animator's object ("Hips/Spine"; empty for the object itself).
struct ClipCurve {
  std::string path;
  CurveProperty property = CurveProperty::LocalPosition;
  CurveInterpolation interpolation = CurveInterpolation::Smooth;
  std::vector<float> times;
  std::vector<Vector3> values;
  std::vector<Vector3> tangents;  // per key, filled by ComputeTangents

  // Catmull-Rom slopes; a looping clip wraps around its ends.
  void ComputeTangents(bool loop, float length);
  /// `t` in seconds; holds the first and last keys outside them; zero without keys.
  Vector3 Evaluate(float t) const;
};

}  // namespace rw
