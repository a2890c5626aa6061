#pragma once
#include <cstdint>
#include <initializer_list>

#include "carpet/IClip.h"
#include "carpet/NewDestructibleTerrain.h"
#include "carpet/TouchLineOverlapCheck.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

// The cutting shape that travels with the star: a circle of `diameter`, or a capsule when
// swept from her previous to her current position. While she is inside a slab's trigger
// it cuts that sweep out of the slab every frame, so she leaves a trail.
class PlayerRuntimeCircleClipper : public rw::Behaviour, public IClip {
 public:
  rw::Ref<NewDestructibleTerrain> terrain;
  float diameter = 1.2f;
  float radius = 0.6f;
  int32_t segmentCount = 10;
  rw::Vector2 currentTouchPoint;
  rw::Vector2 previousTouchPoint;
  int32_t touchPhase = -1;
  TouchLineOverlapCheck touchLine;
  ClipperLib::Path vertices;
  rw::Ref<rw::Camera> mainCamera;
  float cameraZPos = 0;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(rw::Collider* other) override;
  void OnTriggerExit(rw::Collider* other) override;

  ClipBounds GetBounds() override;
  const ClipperLib::Path& GetVertices() override { return vertices; }
  bool CheckBlockOverlapping(rw::Vector2 p, float size) override;

  // The outline is built in double precision; a non-finite point or radius is logged
  // and builds none (nothing is cut), and a far point is held within kMaxCoordinate.
  void BuildVertices(rw::Vector2 center);
  void BuildVertices(rw::Vector2 begin, rw::Vector2 end);

  bool insideTerrain() const { return inside_; }

 private:
  // This object's position in the slab's plane.
  rw::Vector2 PlanePoint(NewDestructibleTerrain* slab) const;
  // Clears the outline; false (logged) when these points or the set-up make none.
  bool CanBuild(std::initializer_list<rw::Vector2> points);
  bool inside_ = false;
  bool hasPrevious_ = false;
  bool reportedBadPoint_ = false;
};
