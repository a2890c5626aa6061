/*
 * Follows the player across a slab and cuts her path out of it as a chain of overlapping shapes.
 * Trigger events choose the slab and restart the trail; Update then builds a circle for the first
 * point and a capsule for each later move, and passes itself to the slab's ExecuteClip. That call
 * reads back the outline, the bounds and the block test, which all depend on touchPhase and the
 * touch points, so these must be set before it. The previous point moves forward after a cut.
 */
#include "carpet/PlayerRuntimeCircleClipper.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/serialize/TypeRegistry.h"

using namespace rw;

RW_COMPONENT(PlayerRuntimeCircleClipper, Behaviour, f) {
  f.Field("diameter", &PlayerRuntimeCircleClipper::diameter);
  f.Field("segmentCount", &PlayerRuntimeCircleClipper::segmentCount);
}

namespace {
constexpr float kDeg2Rad = 0.017453292f;
// A sweep shorter than this (world units) cuts nothing new.
constexpr float kMinSweep = 1e-3f;

bool Finite(Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

std::string Text(Vector2 p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

struct Point2 {
  double x, y;
};

// The part of the sweep from `p0` to `p1` that lies within ±IClip::kMaxCoordinate, so a
// far end keeps the sweep's direction and still cuts what lies on the slab. Each end is
// measured from the nearer original end: the far one's size would swamp the near one's.
void WithinReach(Point2& p0, Point2& p1) {
  // Treats the sweep as p0 + t * d and narrows t from 0..1 to the part inside the square on both
  // axes. From x = 0 to x = 4e9, t1 becomes 0.25 and the end moves to 1e9.
  const double m = IClip::kMaxCoordinate;
  const double d[2] = {p1.x - p0.x, p1.y - p0.y}, s[2] = {p0.x, p0.y};
  double t0 = 0, t1 = 1;
  for (int i = 0; i < 2; ++i) {
    // No movement on this axis means nothing to narrow, and it avoids a division by zero.
    if (d[i] == 0) continue;
    double ta = (-m - s[i]) / d[i], tb = (m - s[i]) / d[i];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
  }
  if (t0 > t1) return;  // wholly beyond reach: it touches no slab either way
  auto at = [&](double t) -> Point2 {
    if (t <= 0.5) return {p0.x + t * d[0], p0.y + t * d[1]};
    return {p1.x - (1 - t) * d[0], p1.y - (1 - t) * d[1]};
  };
  const Point2 a = t0 > 0 ? at(t0) : p0, b = t1 < 1 ? at(t1) : p1;
  p0 = a;
  p1 = b;
}
}  // namespace

void PlayerRuntimeCircleClipper::Awake() {
  mainCamera = Camera::main();
  if (Camera* cam = mainCamera.get()) cameraZPos = cam->transform()->position().z;
  radius = diameter * 0.5f;
}

void PlayerRuntimeCircleClipper::OnTriggerEnter(Collider* other) {
  if (!other) return;
  if (auto* slab = other->GetComponent<NewDestructibleTerrain>()) {
    terrain = slab;
    inside_ = true;
    // The next Update starts with a circle, so no capsule is drawn from a point measured on
    // another slab or during an earlier stay.
    hasPrevious_ = false;
    reportedBadPoint_ = false;
  }
}

void PlayerRuntimeCircleClipper::OnTriggerExit(Collider* other) {
  // Leaving a slab other than the current one changes nothing, so entering a neighbour before
  // leaving the old slab keeps the trail going.
  if (other && other->GetComponent<NewDestructibleTerrain>() == terrain.get()) inside_ = false;
}

Vector2 PlayerRuntimeCircleClipper::PlanePoint(NewDestructibleTerrain* slab) const {
  // Local z, the distance from the slab's plane, is dropped, so her height does not affect the
  // cut.
  Vector3 local = slab->transform()->InverseTransformPoint(transform()->position());
  return {local.x, local.y};
}

void PlayerRuntimeCircleClipper::Update() {
  NewDestructibleTerrain* slab = terrain.get();
  if (!slab || !inside_) return;
  currentTouchPoint = PlanePoint(slab);
  if (!Finite(currentTouchPoint)) {
    // Said once per stay on the slab, not once a frame.
    if (hasPrevious_ || !reportedBadPoint_)
      Log::Error("PlayerRuntimeCircleClipper '" + transform()->Path() + "': her position on the slab " +
                 Text(currentTouchPoint) + " is not finite; nothing is cut");
    reportedBadPoint_ = true;
    // After a bad point the trail starts again with a circle instead of bridging the gap.
    hasPrevious_ = false;
    return;
  }
  if (!hasPrevious_) {
    touchPhase = 0;
    BuildVertices(currentTouchPoint);
  } else if (Vector2::Distance(previousTouchPoint, currentTouchPoint) >= kMinSweep) {
    touchPhase = 1;
    BuildVertices(previousTouchPoint, currentTouchPoint);
  } else {
    // The previous point stays put here, so slow movement adds up: steps of 0.0004 are cut at the
    // third one, when the distance reaches 0.0012.
    return;  // standing still: the last cut already covers her
  }
  slab->ExecuteClip(this);
  previousTouchPoint = currentTouchPoint;
  hasPrevious_ = true;
}

ClipBounds PlayerRuntimeCircleClipper::GetBounds() {
  switch (touchPhase) {
    case 0:
      return {currentTouchPoint - Vector2(radius, radius), currentTouchPoint + Vector2(radius, radius)};
    case 1:
      return {{std::min(previousTouchPoint.x, currentTouchPoint.x) - radius,
               std::min(previousTouchPoint.y, currentTouchPoint.y) - radius},
              {std::max(previousTouchPoint.x, currentTouchPoint.x) + radius,
               std::max(previousTouchPoint.y, currentTouchPoint.y) + radius}};
    default:
      return {};
  }
}

bool PlayerRuntimeCircleClipper::CheckBlockOverlapping(Vector2 p, float size) {
  switch (touchPhase) {
    case 0:
      // Compares the circle's bounding square with the block. With radius 0.6 and size 1, centres
      // less than 1.1 apart on both axes pass. A block near a corner may pass without being
      // touched, and the difference then removes nothing.
      return std::fabs(currentTouchPoint.x - p.x) - radius - size / 2 < 0 &&
             std::fabs(currentTouchPoint.y - p.y) - radius - size / 2 < 0;
    case 1:
      // Relies on the touchLine that BuildVertices made for this same sweep.
      return touchLine.GetDistance(p) - radius - size / touchLine.dividend < 0;
    default:
      return false;
  }
}

bool PlayerRuntimeCircleClipper::CanBuild(std::initializer_list<Vector2> points) {
  // Cleared before the checks, so a refused build leaves no old outline behind; ExecuteClip turns
  // down fewer than three points.
  vertices.clear();
  std::string bad;
  if (segmentCount < 3) bad = "segmentCount " + std::to_string(segmentCount) + " is too few for an outline";
  else if (!(std::fabs(radius) <= kMaxCoordinate))
    bad = "the radius " + std::to_string(radius) + " is not a finite size within reach";
  for (Vector2 p : points)
    if (bad.empty() && !Finite(p)) bad = "the point " + Text(p) + " is not finite; nothing is cut";
  if (bad.empty()) return true;
  Log::Error("PlayerRuntimeCircleClipper '" + transform()->Path() + "': " + bad);
  return false;
}

void PlayerRuntimeCircleClipper::BuildVertices(Vector2 center) {
  if (!CanBuild({center})) return;
  for (int i = 0; i < segmentCount; ++i) {
    // Starts at the bottom and goes round clockwise: with 10 segments the angles are -90, -126,
    // -162 and so on.
    double phi = (-90.0 - (360.0 / segmentCount) * i) * kDeg2Rad;
    vertices.push_back(ToIntPoint(center.x + std::cos(phi) * radius, center.y + std::sin(phi) * radius));
  }
}

void PlayerRuntimeCircleClipper::BuildVertices(Vector2 begin, Vector2 end) {
  if (!CanBuild({begin, end})) return;
  if (Vector2::Distance(begin, end) < 1e-6f) {
    Log::Warning("PlayerRuntimeCircleClipper '" + transform()->Path() +
                 "': a capsule from a point to itself; cutting a circle there");
    // touchPhase is still 1 when Update calls this, so the block test needs a touchLine even
    // though the outline becomes a circle.
    touchLine = TouchLineOverlapCheck(begin, end);
    BuildVertices(end);
    return;
  }
  touchLine = TouchLineOverlapCheck(begin, end);
  // In double precision, with ends beyond reach pulled in along the sweep.
  Point2 b{begin.x, begin.y}, e{end.x, end.y};
  WithinReach(b, e);
  // With 10 segments h is 5, and the two loops give 6 points around each end, 12 in total.
  const int h = segmentCount / 2;
  auto at = [&](Point2 c, int j) {
    double phi = (touchLine.angle + 270.0 - (360.0 / segmentCount) * j) * kDeg2Rad;
    vertices.push_back(ToIntPoint(c.x + std::cos(phi) * radius, c.y + std::sin(phi) * radius));
  };
  for (int j = 0; j <= h; ++j) at(b, j);
  // Starts again at step h, so both ends have a point at the same angle and the side joining them
  // runs parallel to the sweep. The last step is a full turn from step 0, which makes the closing
  // side parallel as well.
  for (int k = h; k <= segmentCount; ++k) at(e, k);
}
