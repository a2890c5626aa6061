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

ClipperLib::IntPoint ToInt(Vector2 p) {
  return {static_cast<ClipperLib::cInt>(double(p.x) * IClip::float2int64),
          static_cast<ClipperLib::cInt>(double(p.y) * IClip::float2int64)};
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
    hasPrevious_ = false;
  }
}

void PlayerRuntimeCircleClipper::OnTriggerExit(Collider* other) {
  if (other && other->GetComponent<NewDestructibleTerrain>() == terrain.get()) inside_ = false;
}

Vector2 PlayerRuntimeCircleClipper::PlanePoint(NewDestructibleTerrain* slab) const {
  Vector3 local = slab->transform()->InverseTransformPoint(transform()->position());
  return {local.x, local.y};
}

void PlayerRuntimeCircleClipper::Update() {
  NewDestructibleTerrain* slab = terrain.get();
  if (!slab || !inside_) return;
  currentTouchPoint = PlanePoint(slab);
  if (!hasPrevious_) {
    touchPhase = 0;
    BuildVertices(currentTouchPoint);
  } else if (Vector2::Distance(previousTouchPoint, currentTouchPoint) >= kMinSweep) {
    touchPhase = 1;
    BuildVertices(previousTouchPoint, currentTouchPoint);
  } else {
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
      return std::fabs(currentTouchPoint.x - p.x) - radius - size / 2 < 0 &&
             std::fabs(currentTouchPoint.y - p.y) - radius - size / 2 < 0;
    case 1:
      return touchLine.GetDistance(p) - radius - size / touchLine.dividend < 0;
    default:
      return false;
  }
}

void PlayerRuntimeCircleClipper::BuildVertices(Vector2 center) {
  vertices.clear();
  if (segmentCount < 3) {
    Log::Error("PlayerRuntimeCircleClipper '" + transform()->Path() + "': segmentCount " +
               std::to_string(segmentCount) + " is too few for an outline");
    return;
  }
  for (int i = 0; i < segmentCount; ++i) {
    float phi = (-90.0f - (360.0f / segmentCount) * i) * kDeg2Rad;
    vertices.push_back(ToInt(center + Vector2(std::cos(phi), std::sin(phi)) * radius));
  }
}

void PlayerRuntimeCircleClipper::BuildVertices(Vector2 begin, Vector2 end) {
  if (Vector2::Distance(begin, end) < 1e-6f) {
    Log::Warning("PlayerRuntimeCircleClipper '" + transform()->Path() +
                 "': a capsule from a point to itself; cutting a circle there");
    touchLine = TouchLineOverlapCheck(begin, end);
    BuildVertices(end);
    return;
  }
  vertices.clear();
  if (segmentCount < 3) {
    Log::Error("PlayerRuntimeCircleClipper '" + transform()->Path() + "': segmentCount " +
               std::to_string(segmentCount) + " is too few for an outline");
    return;
  }
  touchLine = TouchLineOverlapCheck(begin, end);
  const int h = segmentCount / 2;
  auto at = [&](Vector2 c, int j) {
    float phi = (touchLine.angle + 270.0f - (360.0f / segmentCount) * j) * kDeg2Rad;
    vertices.push_back(ToInt(c + Vector2(std::cos(phi), std::sin(phi)) * radius));
  };
  for (int j = 0; j <= h; ++j) at(begin, j);
  for (int k = h; k <= segmentCount; ++k) at(end, k);
}
