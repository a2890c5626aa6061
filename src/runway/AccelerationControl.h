#pragma once
#include <memory>

#include "platform/math/Vector.h"
#include "toolkit/Notification.h"

// Polled once per frame by its owner: turns the accelerometer into tilt and shake
// notifications.
class AccelerationControl {
 public:
  using MoveHandler = Notification<rw::Vector3>;
  using ShakeHandler = Notification<rw::Vector3>;

  float _shakeDuration = 0;
  float _shakeCheck = 0;
  float _moveCheck = 0;
  float _shakeTime = 0;
  bool _isFirstShake = true;
  int _shakeCount = 0;
  rw::Vector3 _oldAcceleration;
  MoveHandler MoveEvent;
  ShakeHandler ShakeEvent;

  void Initi(float shakeCheck, float shakeDuration, float moveCheck);
  void OnUpdate();

 private:
  // The delayed shake notification checks this so it never outlives its owner.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
