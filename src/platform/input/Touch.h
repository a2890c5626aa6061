#pragma once
#include "platform/math/Vector.h"

namespace rw {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen in the current frame. Positions are pixels from the bottom
// left; deltaPosition is the move since the previous frame.
struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position;
  Vector2 deltaPosition;
};

}  // namespace rw
