/*
 * Samples an Archimedean spiral at a chosen spacing, cuts a clockwise polygon into triangles by
 * ear clipping, and solves small vector problems such as weights in a basis. The functions are
 * static and share no state. Spiral sampling uses the arc length only to bound its work
 * beforehand; triangulation slides a window of three remaining points round the polygon and tests
 * each window as an ear.
 */
#include "carpet/CurvesTools.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/log/Log.h"

using namespace rw;

namespace {
constexpr float kDeg2Rad = 0.017453292f;
// More points than a carpet mesh could use; a finer request is refused.
constexpr size_t kMaxSpiralPoints = 1000000;
}  // namespace

// Closed form of the integral of a·sqrt(1 + θ²); the quotient of logarithms is a natural
// logarithm. For a = 1 and angle = π, s is 3.297 and the length 5.179 + 0.931 = 6.110.
float CurvesTools::GetArchimeLength(float a, float angle) {
  float s = std::sqrt(1.0f + angle * angle);
  return a * (0.5f * angle * s + 0.5f * (std::log(angle + s) / std::log(2.7182817f)));
}

std::vector<Vector3> CurvesTools::GetArchimedesPoint(float b, float minlength, int totalAngle) {
  std::vector<Vector3> result;
  if (totalAngle < 10 || !(minlength > 0)) {
    Log::Error("CurvesTools.GetArchimedesPoint: totalAngle " + std::to_string(totalAngle) +
               " must be at least 10 and minlength " + std::to_string(minlength) + " above 0");
    return result;
  }
  std::vector<Vector3> raw;
  const float total = totalAngle * kDeg2Rad;
  // One vertex every 10 degrees from the outer end inwards: 95 degrees gives 95, 85, ... 5, so the
  // origin is reached only when totalAngle is a multiple of 10.
  for (int d = totalAngle; d >= 0; d -= 10) {
    float t = d * kDeg2Rad;
    float theta = total - t - 1.5707964f;
    raw.emplace_back(b * t * std::cos(theta), b * t * std::sin(theta), 0.0f);
  }
  const int n = static_cast<int>(raw.size());
  // The polyline is no longer than the spiral, and each of its vertices can add one short
  // step: the count is bounded by that. A spacing below the float resolution of the
  // coordinates, where a step no longer moves the point, would otherwise loop for ever.
  const double bound = std::fabs(double(GetArchimeLength(b, total))) / minlength + n + 1;
  // Negated so that a NaN bound is refused too, before it is cast to a size.
  if (!(bound <= double(kMaxSpiralPoints))) {
    Log::Error("CurvesTools.GetArchimedesPoint: a spacing of " + std::to_string(minlength) + " along " +
               std::to_string(totalAngle) + " degrees of the spiral r = " + std::to_string(b) +
               " x angle would make more than " + std::to_string(kMaxSpiralPoints) + " points; none made");
    return result;
  }
  const size_t maxPoints = static_cast<size_t>(bound);
  Vector3 cur = raw[0];
  result.push_back(cur);
  Vector3 dir = (raw[1] - raw[0]).normalized();
  int u = 1;
  while (true) {
    while (result.size() < maxPoints && Vector3::Dot(raw[u] - cur, dir) >= minlength) {
      cur += dir * minlength;
      result.push_back(cur);
    }
    // The rest of the step is carried round the corner: with minlength 1 and 0.3 left before the
    // vertex, need is 0.7; following segments of 0.5 and 0.4 sum to 0.9, so the point lies 0.2
    // back from the end of the second.
    float need = minlength - (raw[u] - cur).magnitude();
    float sum = 0;
    int i = u;
    bool reached = false;
    // The last segment is left out of the search: when need is not met before it, the walk goes
    // straight to the last vertex, so that final step can differ from minlength.
    while (i + 1 < n - 1) {
      sum += (raw[i + 1] - raw[i]).magnitude();
      ++i;
      if (sum >= need) {
        reached = true;
        break;
      }
    }
    Vector3 next;
    if (reached) {
      u = i;
      next = raw[u] - (raw[u] - raw[u - 1]).normalized() * (sum - need);
    } else {
      u = n - 1;
      next = raw[n - 1];
    }
    result.push_back(next);
    cur = next;
    if (u >= n - 1) return result;
    dir = (raw[u] - cur).normalized();
  }
}

std::vector<int> CurvesTools::GetTriByPoins(const std::vector<Vector3>& points) {
  const int count = static_cast<int>(points.size());
  std::vector<int> result;
  if (count < 3) {
    Log::Warning("CurvesTools.GetTriByPoins: " + std::to_string(count) +
                 " points are no polygon; no triangles");
    return result;
  }
  result.reserve(3 * (count - 2));
  std::vector<bool> mark(count, false);
  int origin = 0;
  // A polygon of n points gives n - 2 triangles. For a square the first window 0, 1, 2 clips point
  // 1; the next search starts at that point, skips it as marked and takes 2, 3, 0.
  for (int clipped = 0; clipped < count - 2; ++clipped) {
    const int remaining = count - clipped;
    std::vector<int> t = GetThreeByorder(mark, origin, count);
    origin = t[1];
    // One full cycle of windows without an ear means the input is not a simple
    // clockwise polygon; searching on would never end.
    int tries = 1;
    while (!Snip(mark, points, t[2], t[1], t[0], count)) {
      if (tries++ >= remaining) {
        Log::Error("CurvesTools.GetTriByPoins: no ear among " + std::to_string(remaining) +
                   " of " + std::to_string(count) +
                   " points (self-intersecting or not clockwise); " +
                   std::to_string(clipped) + " triangles kept");
        return result;
      }
      t = GetThreeByorder(mark, origin, count);
      origin = t[1];
    }
    result.insert(result.end(), {t[0], t[1], t[2]});
    mark[t[1]] = true;
  }
  return result;
}

std::vector<int> CurvesTools::GetThreeByorder(const std::vector<bool>& mark, int origin, int length) {
  std::vector<int> r;
  r.reserve(3);
  for (int step = 0; step < length && r.size() < 3; ++step) {
    int i = (origin + step) % length;
    if (!mark[i]) r.push_back(i);
  }
  return r;
}

bool CurvesTools::Snip(const std::vector<bool>& mark, const std::vector<Vector3>& points, int u, int v,
                       int w, int n) {
  const Vector3 A = points[w], B = points[v], C = points[u];
  // Only a counter-clockwise corner fails here. One of exactly zero area passes, but in a flat
  // polygon the loop below then finds every other distinct point inside it, so it is clipped only
  // when no such point remains.
  if ((B.x - A.x) * (C.y - A.y) - (C.x - A.x) * (B.y - A.y) > std::numeric_limits<float>::denorm_min())
    return false;
  auto same = [](Vector3 p, Vector3 q) { return (p - q).sqrMagnitude() < 1e-10f; };
  for (int i = 0; i < n; ++i) {
    if (mark[i]) continue;
    const Vector3 P = points[i];
    if (same(P, A) || same(P, B) || same(P, C)) continue;
    if (PointInTriangle(A, B, C, P)) return false;
  }
  return true;
}

// Shoelace sum including the closing edge: positive for counter-clockwise order, so the square
// (0,0), (1,0), (1,1), (0,1) gives 1 and its reverse gives -1.
float CurvesTools::Area(const std::vector<Vector2>& points) {
  const size_t n = points.size();
  float a = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vector2 p = points[i == 0 ? n - 1 : i - 1], q = points[i];
    a += p.x * q.y - p.y * q.x;
  }
  return 0.5f * a;
}

// Expects A, B, C counter-clockwise and counts the border as inside; PointInTriangle accepts
// either winding.
bool CurvesTools::InsideTriangle(Vector2 A, Vector2 B, Vector2 C, Vector2 P) {
  auto cross = [](Vector2 u, Vector2 v) { return u.x * v.y - u.y * v.x; };
  return cross(C - B, P - B) >= 0 && cross(A - C, P - C) >= 0 && cross(B - A, P - A) >= 0;
}

bool CurvesTools::PointInTriangle(Vector3 A, Vector3 B, Vector3 C, Vector3 P) {
  return SameSide(A, B, C, P) && SameSide(B, C, A, P) && SameSide(C, A, B, P);
}

// The reversed sign of Cross cancels here because both factors of the product carry it.
bool CurvesTools::SameSide(Vector3 A, Vector3 B, Vector3 C, Vector3 P) {
  Vector3 ab = B - A;
  return Dot(Cross(ab, C - A), Cross(ab, P - A)) >= 0;
}

Vector3 CurvesTools::GetPolygonNormal(const std::vector<Vector3>& polygonList) {
  const int count = static_cast<int>(polygonList.size());
  for (int i = 0; i < count - 2; ++i) {
    Vector3 e1 = polygonList[i + 1] - polygonList[i];
    Vector3 e2 = polygonList[i + 2] - polygonList[i + 1];
    if (Vector3::Angle(e1, e2) > 1.0f) return Vector3::Cross(e1, e2).normalized();
  }
  return Vector3::zero();
}

// Cramer's rule: each weight is the determinant with target in place of one basis vector, divided
// by D. The limit on D is absolute, so even a perpendicular basis of vectors 0.2 long (D = 0.008)
// gives zero.
Vector3 CurvesTools::SetAxisWeight(Vector3 b1, Vector3 b2, Vector3 b3, Vector3 target) {
  float D = GetFx(b1.x, b2.x, b3.x, b1.y, b2.y, b3.y, b1.z, b2.z, b3.z);
  if (std::fabs(D) < 0.01f) return Vector3::zero();
  float x = GetFx(target.x, b2.x, b3.x, target.y, b2.y, b3.y, target.z, b2.z, b3.z) / D;
  float y = GetFx(b1.x, target.x, b3.x, b1.y, target.y, b3.y, b1.z, target.z, b3.z) / D;
  float z = GetFx(b1.x, b2.x, target.x, b1.y, b2.y, target.y, b1.z, b2.z, target.z) / D;
  return {x, y, z};
}

float CurvesTools::GetFx(float a, float b, float c, float d, float e, float f, float g, float h, float i) {
  return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

bool CurvesTools::GetTwoVectorCorss(Vector2 v1, Vector2 v2) { return v1.x * v2.y - v1.y * v2.x > 0; }

Vector3 CurvesTools::Cross(Vector3 v, Vector3 q) {
  return {v.z * q.y - v.y * q.z, v.x * q.z - v.z * q.x, v.y * q.x - v.x * q.y};
}

float CurvesTools::Dot(Vector3 v, Vector3 q) { return v.x * q.x + v.y * q.y + v.z * q.z; }
