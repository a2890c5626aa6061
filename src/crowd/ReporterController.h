#pragma once
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "runway/PlayerBase.h"

// A press photographer: flashes its camera; a stage reporter waits hidden until the star
// reaches the end of the runway, then runs to its post.
class ReporterController : public PlayerBase {
 public:
  int PhotoId = 0;
  bool IsStage = false;
  rw::Vector3 TargetVec;
  rw::Vector3 TargetAngle;
  rw::Ref<rw::Transform> CameraTr;

  static constexpr rw::Vector3 EftVec{-0.384f, 0.34f, 0.868f};

  void StartMove();
  rw::Routine PlayEft();

  void Start() override;
};
