#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "toolkit/Notification.h"
#include "runway/PathPoints.h"

// Walks its object along a polyline, accelerating to a top speed and turning smoothly
// towards the next point. Progress is reported in percent of the summed squared
// segment lengths.
class PathFllowMove : public rw::Behaviour {
 public:
  Notification<float> OnMoveProgress;
  Notification<> OnMoveEnd;

  PathList path;  // shared with the builder, not copied
  float fullPathLength = 0;
  int passedIndex = 0;
  float passedIndexLength = 0;
  float tempPassedLength = 0;
  int moveIndex = 1;
  float accelerate = 4;
  float startSpeed = 4;
  float moveSpeed = 8;
  float rotationSpeed = 6;
  float speed = 4;
  float progressNoticeInteval = 1;
  float lastProgress = 0;
  float tempProgress = 0;
  rw::Quaternion startRotation, targetRotation;
  bool isMoving = false;
  rw::Ref<rw::Transform> target;
  bool isMoveEnd = false;

  void SetPath(PathList list);
  void Init();
  void StartMove();
  void StopMove();
  void SetParam(float accelerate, float startSpeed, float moveSpeed);
  void SetParam(float accelerate, float startSpeed, float moveSpeed, rw::Transform* target);

  void Update() override;

 private:
  void CheckMoveIndex();
  void CheckMoveProgress();
  rw::Routine CheckTarget();
};
