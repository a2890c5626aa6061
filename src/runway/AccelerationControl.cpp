/*
 * Compares each accelerometer reading with the previous one to detect jolts and raises ShakeEvent
 * after a quick run of them. Separately, it raises MoveEvent in every update where sideways tilt
 * exceeds its threshold.
 */
#include "runway/AccelerationControl.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"

using namespace rw;

void AccelerationControl::Initi(float shakeCheck, float shakeDuration, float moveCheck) {
  _shakeCheck = shakeCheck;
  _shakeDuration = shakeDuration;
  _moveCheck = moveCheck;
  _shakeTime = 0;
  _isFirstShake = true;
  _shakeCount = 0;
}

void AccelerationControl::OnUpdate() {
  Vector3 a = Input::acceleration();
  Vector3 offset = a - _oldAcceleration;
  if (std::fabs(offset.x) > _shakeCheck || std::fabs(offset.y) > _shakeCheck) {
    if (_isFirstShake) {
      _isFirstShake = false;
    } else if (Time::time() - _shakeTime < _shakeDuration) {
      _shakeCount += 1;
      // The first jolt just starts the clock. Three more, each within _shakeDuration of the one
      // before, bring the count to 3, which fires and returns it to 0. A longer gap resets the
      // count.
      if (_shakeCount > 2) {
        _shakeCount -= 3;
        std::weak_ptr<int> alive = alive_;
        Tweens::DelayedCall(0.4f, [this, alive, offset] {
          if (!alive.expired()) ShakeEvent(offset);
        }, true);
      }
    } else {
      _shakeCount = 0;
    }
    _shakeTime = Time::time();
  }
  if (std::fabs(a.x) > _moveCheck) MoveEvent(a);
  _oldAcceleration = a;
}
