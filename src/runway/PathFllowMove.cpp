/*
 * Moves its object along the points of a shared path, one step per Update. A frame first raises
 * the speed, then CheckMoveIndex picks the point to head for, then the object turns and moves, and
 * CheckMoveProgress reports how far it has come. SetPath has to come before the walk, as it
 * computes the total that progress is divided by and resets the counters.
 */
#include "runway/PathFllowMove.h"

#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"

using namespace rw;

RW_COMPONENT(PathFllowMove, Behaviour, f) {
  f.Field("accelerate", &PathFllowMove::accelerate);
  f.Field("startSpeed", &PathFllowMove::startSpeed);
  f.Field("moveSpeed", &PathFllowMove::moveSpeed);
  f.Field("rotationSpeed", &PathFllowMove::rotationSpeed);
  f.Field("progressNoticeInteval", &PathFllowMove::progressNoticeInteval);
  f.Field("target", &PathFllowMove::target);
}

void PathFllowMove::SetPath(PathList list) {
  path = std::move(list);
  fullPathLength = 0;
  // Points at z 0, 3 and 7 give 9 + 16 = 25, not 7, because squared lengths are summed.
  // CheckMoveProgress has to use the same measure.
  if (path)
    for (size_t i = 0; i + 1 < path->size(); ++i) fullPathLength += ((*path)[i + 1] - (*path)[i]).sqrMagnitude();
  Init();
}

void PathFllowMove::Init() {
  moveIndex = 1;
  passedIndex = 0;
  passedIndexLength = 0;
  lastProgress = 0;
  tempProgress = 0;
  speed = startSpeed;
}

void PathFllowMove::StartMove() {
  // Once the end has been reached, starting and stopping have no effect. Stopping keeps the
  // current speed, so a later start carries on from it.
  if (!isMoveEnd) isMoving = true;
}

void PathFllowMove::StopMove() {
  if (!isMoveEnd) isMoving = false;
}

void PathFllowMove::SetParam(float acc, float start, float move) {
  accelerate = acc;
  startSpeed = start;
  moveSpeed = move;
}

void PathFllowMove::SetParam(float acc, float start, float move, Transform* t) {
  SetParam(acc, start, move);
  target = t;
}

void PathFllowMove::Update() {
  // A path of fewer than two points cannot be walked; the star logs that case.
  if (!isMoving || !path || path->size() < 2) return;
  float dt = Time::deltaTime();
  speed = std::min(moveSpeed, speed + dt * accelerate);
  CheckMoveIndex();

  Transform* tr = transform();
  Vector3 next = (*path)[moveIndex];
  startRotation = tr->rotation();
  // LookAt is used just to obtain the target rotation; the blend from the saved rotation then
  // replaces it.
  tr->LookAt(next, Vector3::up());
  targetRotation = tr->rotation();
  tr->SetRotation(Quaternion::Lerp(startRotation, targetRotation, dt * rotationSpeed));
  tr->SetPosition(Vector3::MoveTowards(tr->position(), next, dt * speed));
  // Pitch and roll are removed so that a higher or lower point does not tilt the object.
  tr->SetEulerAngles({0, tr->eulerAngles().y, 0});
  CheckMoveProgress();
}

void PathFllowMove::CheckMoveIndex() {
  const auto& p = *path;
  // The limit is a squared distance, so a point counts as reached within about 0.32 units.
  if ((transform()->position() - p[moveIndex]).sqrMagnitude() <= 0.1f) moveIndex += 1;
  if (moveIndex >= static_cast<int>(p.size())) {
    isMoving = false;
    StartCoroutine(CheckTarget());
    OnMoveEnd();
    isMoveEnd = true;
    // Update still reads path[moveIndex] in this same frame, so the index must go back to the last
    // point.
    moveIndex = static_cast<int>(p.size()) - 1;
  }
}

void PathFllowMove::CheckMoveProgress() {
  const auto& p = *path;
  tempPassedLength = 0;
  float sum = 0;
  // Adds the segments completed since the last call, so passedIndexLength covers everything before
  // the current segment.
  while (moveIndex - 1 > passedIndex) {
    sum += (p[passedIndex + 1] - p[passedIndex]).sqrMagnitude();
    passedIndex += 1;
    tempPassedLength = sum;
  }
  passedIndex = moveIndex - 1;
  passedIndexLength += sum;
  float d = (p[moveIndex - 1] - transform()->position()).sqrMagnitude();
  tempPassedLength = passedIndexLength + d;
  // On the path with z 0, 3 and 7, standing at z 5 gives 9 + 4 = 13 of 25, so 52 percent.
  float progress = (passedIndexLength + d) * 100.0f / fullPathLength;
  tempProgress = progress;
  if (progress >= 100.0f || progress - lastProgress > progressNoticeInteval) {
    lastProgress = progress;
    OnMoveProgress(progress);
  }
}

Routine PathFllowMove::CheckTarget() {
  // Waiting a frame lets the last step of Update finish first, so it cannot move the object off
  // the target again.
  co_await NextFrame();
  if (Transform* t = target.get()) transform()->SetPosition(t->position());
}
