#pragma once
#include <vector>

#include "platform/canvas/RaycastResult.h"

namespace rw {

// What the event system knows of one finger, handed to every pointer handler.
class PointerEventData {
 public:
  int pointerId = 0;
  Vector2 position;       // pixels from the bottom left
  Vector2 delta;          // since the previous frame
  Vector2 pressPosition;  // where the finger went down
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<GameObject> pointerEnter;     // the element the finger is over
  Ref<GameObject> pointerPress;     // the object that took the press (down handler or click handler)
  Ref<GameObject> rawPointerPress;  // the element under the finger at the press
  Ref<GameObject> pointerDrag;      // the object that takes drag events
  std::vector<Ref<GameObject>> hovered;  // objects that have had Enter and not yet Exit
  bool eligibleForClick = false;
  bool dragging = false;
  int clickCount = 0;
  float clickTime = 0;  // real time of the last press
  bool used = false;

  void Use() { used = true; }
  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
};

}  // namespace rw
