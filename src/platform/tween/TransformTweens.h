#pragma once
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace rw {

// Tween shortcuts on a transform. The transform is the target (DOTween::Kill(transform))
// and the tween ends quietly when it is destroyed.
Tween DOMove(Transform* t, Vector3 end, float duration);
Tween DOMoveX(Transform* t, float end, float duration);
Tween DOMoveY(Transform* t, float end, float duration);
Tween DOMoveZ(Transform* t, float end, float duration);
Tween DOLocalMove(Transform* t, Vector3 end, float duration);
Tween DOLocalMoveX(Transform* t, float end, float duration);
Tween DOLocalMoveY(Transform* t, float end, float duration);
Tween DOLocalMoveZ(Transform* t, float end, float duration);
// World Euler angles in degrees.
Tween DORotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(Transform* t, Quaternion end, float duration);
Tween DOLocalRotateQuaternion(Transform* t, Quaternion end, float duration);
// Turns to face `worldPoint` (computed when the tween starts).
Tween DOLookAt(Transform* t, Vector3 worldPoint, float duration, Vector3 up = Vector3::up());
Tween DOScale(Transform* t, Vector3 end, float duration);
Tween DOScale(Transform* t, float end, float duration);
// Kills every tween of the transform; returns how many.
int DOKill(Transform* t, bool complete = false);

}  // namespace rw
