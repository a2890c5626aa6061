#pragma once
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace rw {

// Tween shortcuts on a transform. The transform is the target (Tweens::Kill(transform))
// and the tween ends quietly when it is destroyed.
/// Positions in world units (Local*: in the parent's space), durations in seconds; a
/// null transform gives an empty handle.
Tween TweenMove(Transform* t, Vector3 end, float duration);
Tween TweenMoveX(Transform* t, float end, float duration);
Tween TweenMoveY(Transform* t, float end, float duration);
Tween TweenMoveZ(Transform* t, float end, float duration);
Tween TweenLocalMove(Transform* t, Vector3 end, float duration);
Tween TweenLocalMoveX(Transform* t, float end, float duration);
Tween TweenLocalMoveY(Transform* t, float end, float duration);
Tween TweenLocalMoveZ(Transform* t, float end, float duration);
// World Euler angles in degrees.
Tween TweenRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween TweenLocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween TweenRotateQuaternion(Transform* t, Quaternion end, float duration);
Tween TweenLocalRotateQuaternion(Transform* t, Quaternion end, float duration);
// Turns to face `worldPoint` (computed when the tween starts).
Tween TweenLookAt(Transform* t, Vector3 worldPoint, float duration, Vector3 up = Vector3::up());
Tween TweenScale(Transform* t, Vector3 end, float duration);
Tween TweenScale(Transform* t, float end, float duration);
// Kills every tween of the transform; returns how many.
int TweenKill(Transform* t, bool complete = false);

}  // namespace rw
