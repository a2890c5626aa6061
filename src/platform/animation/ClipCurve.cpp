/*
 * Computes a slope for each key and samples the curve between keys. The times must ascend, and
 * ComputeTangents has to run after keys change and before a Smooth Evaluate, which reads one
 * tangent per key; Linear and Constant ignore them.
 */
#include "platform/animation/ClipCurve.h"

#include <algorithm>

namespace rw {

void ClipCurve::ComputeTangents(bool loop, float length) {
  const size_t n = times.size();
  tangents.assign(n, Vector3{});
  if (n < 2) return;
  // A closed loop repeats its first key at the end; skip that copy when wrapping.
  const bool closed = loop && length > 0 && std::abs(times[n - 1] - length) < 1e-4f &&
                      (values[n - 1] - values[0]).sqrMagnitude() < 1e-6f;
  // Each slope spans the two neighbours. With keys at 0, 0.25, 0.75 and 1 in a closed loop of
  // length 1, key 0 takes 0.75 - 1 = -0.25 as its previous time. An open end uses its single
  // neighbour.
  for (size_t i = 0; i < n; ++i) {
    size_t a = i, b = i;
    float ta = times[i], tb = times[i];
    if (i > 0) {
      a = i - 1;
      ta = times[a];
    } else if (closed && n > 2) {
      a = n - 2;
      ta = times[a] - length;
    }
    if (i + 1 < n) {
      b = i + 1;
      tb = times[b];
    } else if (closed && n > 2) {
      b = 1;
      tb = times[b] + length;
    }
    // Neighbours at practically the same time leave the slope at zero instead of dividing by
    // nothing.
    if (tb - ta > 1e-6f) tangents[i] = (values[b] - values[a]) / (tb - ta);
  }
}

Vector3 ClipCurve::Evaluate(float t) const {
  const size_t n = times.size();
  if (n == 0) return {};
  if (t <= times[0]) return values[0];
  if (t >= times[n - 1]) return values[n - 1];
  // The last key at or before t; the end tests above guarantee that key i + 1 exists.
  size_t i = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
  const float t0 = times[i], t1 = times[i + 1], h = t1 - t0;
  if (interpolation == CurveInterpolation::Constant || h <= 0) return values[i];
  const float s = (t - t0) / h;
  if (interpolation == CurveInterpolation::Linear) return values[i] + (values[i + 1] - values[i]) * s;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2,
              h11 = s3 - s2;
  // The slopes are per second, so h scales them to this segment.
  return values[i] * h00 + tangents[i] * (h10 * h) + values[i + 1] * h01 + tangents[i + 1] * (h11 * h);
}

}  // namespace rw
