#pragma once
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector.h"

namespace rw {

// The current frame's input, read from the world's InputSystem. Button 0 is the
// primary pointer: the left mouse button or the first finger (touch 0).
class Input {
 public:
  /// Down and Up are true in one frame only; buttons 0 to 2, any other reads false.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  // Pixels from the bottom left of the window.
  static Vector2 mousePosition();
  static int touchCount();
  /// A default Touch when `index` is out of range (see touchCount).
  static Touch GetTouch(int index);
  // In units of g, device axes; zero on devices without an accelerometer.
  static Vector3 acceleration();
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
};

}  // namespace rw
