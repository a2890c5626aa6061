/*
 * Polls the platform's touches once a frame and turns them into three notifications. Update routes
 * a touch by its phase: a began touch stores the finger's start point in touchDics, and the later
 * phases measure against that stored point, so a reported distance is the whole drag, not the last
 * frame's step.
 */
#include "runway/InputManager.h"

#include "platform/input/Input.h"
#include "platform/serialize/TypeRegistry.h"

using namespace rw;

RW_COMPONENT(InputManager, Behaviour, f) {}

InputManager::Drag InputManager::MeasureDrag(Vector2 s, Vector2 p) {
  Vector2 delta = p - s;
  // The flip affects angle and dir but not the distance. A drag from (100,100) to (0,200) gives
  // (-100,100), flipped to (100,-100), so the angle comes out as -45.
  if (p.x < s.x) delta = -delta;
  float angle = Vector2::Angle({1, 0}, delta);
  if (delta.y < 0) angle = -angle;
  return {angle, Vector2::Distance(p, s), delta.normalized()};
}

void InputManager::Awake() { Instance = this; }

void InputManager::Update() {
  int n = Input::touchCount();
  for (int i = 0; i < n; ++i) {
    Touch t = Input::GetTouch(i);
    switch (t.phase) {
      case TouchPhase::Began: OnTouchBegan(t.fingerId, t.position); break;
      case TouchPhase::Moved: OnTouchMove(t.fingerId, t.position); break;
      case TouchPhase::Ended: OnTouchEnd(t.fingerId, t.position); break;
      default: break;
    }
  }
}

void InputManager::OnTouchBegan(int fingerId, Vector2 touchPos) {
  touchDics[fingerId] = touchPos;
  if (!OnTouchStart.empty()) OnTouchStart(0, 0, Vector2{});
  _touchVector3 = touchPos;
}

void InputManager::OnTouchMove(int fingerId, Vector2 touchPos) {
  auto it = touchDics.find(fingerId);
  // Without a stored start there is nothing to measure from, so the move is dropped.
  if (it == touchDics.end()) return;
  Drag d = MeasureDrag(it->second, touchPos);
  if (!OnTouchMoving.empty()) OnTouchMoving(d.angle, d.dis, d.dir);
  _touchVector3 = touchPos;
}

void InputManager::OnTouchEnd(int fingerId, Vector2 touchPos) {
  auto it = touchDics.find(fingerId);
  if (it == touchDics.end()) return;
  Drag d = MeasureDrag(it->second, touchPos);
  if (!OnTouchMoveEnd.empty()) OnTouchMoveEnd(d.angle, d.dis, d.dir);
}
