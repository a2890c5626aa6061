#pragma once
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

// Keeps the game camera behind and above the star's model, smoothly, after every frame's
// movement; flies to the end framing at the stage.
class PlayerCamera : public rw::Behaviour {
 public:
  rw::Ref<rw::Transform> PlayerTr;
  float smoothSpeed = 0.125f;
  rw::Vector3 Velocity;
  bool IsHorFollow = true;
  bool Isfollow = true;
  float DistanceY = 0, DistanceZ = 0, DistanceX = 0;

  void OnInit(rw::Transform* model) { PlayerTr = model; }
  void MoveTarget(rw::Transform* targetCam, std::function<void()> end);
  void MoveRotateTarget(rw::Transform* targetCam, std::function<void()> end);

  void Start() override;
  void LateUpdate() override;
};
