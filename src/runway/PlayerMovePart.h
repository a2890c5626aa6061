#pragma once
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector.h"
#include "runway/PlayerMoveMethod.h"

// Turns the primary finger into the star's sideways offset on the runway and reports
// presses and releases to the star.
class PlayerMovePart : public rw::Behaviour {
 public:
  bool ClickStart = false;
  bool CanMove = false;
  float MoveSpeed = 5;
  float HorMoveSpeed = 10;
  float HorMinMoveSpeed = 15;
  float HorFingerMoveDis = 50;
  float HorMoveSpeedVal = 50;
  float MinX = -4;
  float MaxX = 4;
  PlayerMoveMethod HorMoveMethod = PlayerMoveMethod::SetPos;
  PlayerMoveMethod VerMoveMethod = PlayerMoveMethod::SetPos;
  std::function<void()> StartMove;
  float FingerMoveX = 0;
  std::function<void()> StopMove;
  rw::Vector3 CurMoveDir;
  rw::Vector2 lastPos;
  rw::Vector2 currPos;
  rw::Vector2 offset;

  void Update() override;

  // The sideways speed for a finger that moved `fingerMoveX` pixels this frame.
  float SpeedForFingerMove(float fingerMoveX) const;
  void DoMatch(rw::Vector2 offset);
  void OnHorMove(rw::Vector3 direction);
  void OnMove();

 private:
  void UpdateInput();
};
