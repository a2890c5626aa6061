#pragma once
#include "platform/math/Vector.h"

namespace rw {

// Where text sits in its box, in the usual engines' order.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// The anchor as a point of the unit box: x 0 left .. 1 right, y 0 bottom .. 1 top.
inline Vector2 AnchorPoint(TextAnchor a) {
  int i = static_cast<int>(a);
  return {(i % 3) * 0.5f, 1.0f - (i / 3) * 0.5f};
}

}  // namespace rw
