#pragma once
#include <unordered_map>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "toolkit/Notification.h"

// Tracks every finger and reports each drag as the slope angle, distance and direction
// measured from where the finger first touched down.
class InputManager : public rw::Behaviour {
 public:
  using TouchMovedelegate = Notification<float /*angle*/, float /*dis*/, rw::Vector2 /*dir*/>;

  struct Drag {
    float angle;
    float dis;
    rw::Vector2 dir;
  };

  static inline rw::Ref<InputManager> Instance;

  TouchMovedelegate OnTouchStart;
  TouchMovedelegate OnTouchMoving;
  TouchMovedelegate OnTouchMoveEnd;
  rw::Vector2 _touchVector3;
  std::unordered_map<int, rw::Vector2> touchDics;

  // The drag is mirrored to point right, so the angle is the drag line's slope, -90..90.
  static Drag MeasureDrag(rw::Vector2 start, rw::Vector2 current);

  void OnTouchBegan(int fingerId, rw::Vector2 touchPos);
  void OnTouchMove(int fingerId, rw::Vector2 touchPos);
  void OnTouchEnd(int fingerId, rw::Vector2 touchPos);

  void Awake() override;
  void Update() override;
};
