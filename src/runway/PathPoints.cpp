/*
 * Turns the authored corner points into the list of points to walk. The first and last points are
 * kept as they are, and each inner point is handled by the angle it forms with its neighbours: a
 * right angle becomes an arc, a straight one stays a single point.
 */
#include "runway/PathPoints.h"

#include <charconv>
#include <string>

#include "platform/log/Log.h"
#include "platform/serialize/TypeRegistry.h"
#include "runway/CirclePath.h"

using namespace rw;

RW_COMPONENT(PathPoints, Behaviour, f) {
  f.Field("points", &PathPoints::points);
  f.Field("radius", &PathPoints::radius);
  f.Field("step", &PathPoints::step);
}

namespace {
std::string ShortFloat(float v) {
  char buf[32];
  // to_chars writes the shortest text that reads back as the same float and adds no terminator,
  // hence the end pointer.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
}  // namespace

PathList PathPoints::GetPath() const {
  // This also keeps points.size() - 2 below from wrapping around.
  if (points.size() < 2) return nullptr;
  auto path = std::make_shared<std::vector<Vector3>>();
  path->reserve(points.size() + (points.size() - 2) * (step + 1));
  path->push_back(points[0]);
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    Vector3 p0 = points[i - 1], p1 = points[i], p2 = points[i + 1];
    auto [angle, direction] = CirclePath::GetAngleBy3Point(p0, p1, p2);
    if (angle == 90.0f) {
      auto arc = CirclePath::GetCornerIncirclePoints(p0, p1, p2, radius,
                                                     static_cast<float>(direction) * 90.0f, step);
      path->insert(path->end(), arc.begin(), arc.end());
    } else if (angle == 0.0f || angle == 180.0f) {
      path->push_back(p1);
    } else {
      // The point is left out, so the path runs straight from the previous point to the next one
      // added.
      Log::Error("路径中包含非平行/垂直的点: " + std::to_string(i) + " ==> " + ShortFloat(angle));
    }
  }
  path->push_back(points.back());
  return path;
}

Vector3 PathPoints::GetEndPos() const { return points.empty() ? Vector3{} : points.back(); }

Vector3 PathPoints::GetLastSegmentNormal() const {
  // A direction needs two points; with fewer the result is the zero vector.
  if (points.size() < 2) return {};
  return Vector3::Normalize(points.back() - points[points.size() - 2]);
}
