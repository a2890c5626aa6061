#pragma once
#include <functional>

#include "platform/canvas/Graphic.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector.h"
#include "platform/tween/Ease.h"
#include "ui/AniLoopType.h"
#include "ui/UIAniEnum.h"

// One animated element of a panel's opening: what moves, between which values, how
// long, after what delay, and in which step.
struct UIAniInfo {
  static constexpr bool kSerializable = true;
  using EndAction = std::function<void()>;

  rw::Ref<rw::Transform> AniTarget;
  rw::Ref<rw::Graphic> AniGraphic;
  UIAniEnum AniEnum = UIAniEnum::Move;
  AniLoopType LoopType = AniLoopType::Once;
  int Loops = 1;
  rw::Vector3 From{}, To{};
  float MoveFrom = 0, MoveTo = 0;
  rw::Vector3 VecFrom{}, VecTo{};
  rw::Vector3 ScaleFrom{}, ScaleTo{};
  float AlphaFrom = 0, AlphaTo = 0;
  float AniTime = 0;
  float AniDelay = 0;
  rw::Ease AniEase = rw::Ease::Linear;
  int AniOrder = 0;
  bool IsTweenEnd = false;
  EndAction tweenEnd;
  rw::Ref<rw::Behaviour> owner;  // the UIAniCommon holding the entry

  // The element to its start value at once.
  void OnInit();
  void Play(EndAction endAction);
  void PlayBack(EndAction endAction);

 private:
  void Begin(EndAction endAction);
  void End();
  // Starts the tween towards the end value (forward) or the start value.
  void StartTween(bool forward, bool loop);
};
