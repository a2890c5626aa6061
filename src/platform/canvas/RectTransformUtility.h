#pragma once
#include "platform/math/Vector.h"

namespace rw {

class Camera;
class RectTransform;

// Screen-space questions about rectangles. A null camera means an overlay canvas,
// whose world space is screen pixels.
class RectTransformUtility {
 public:
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, const Camera* cam);
  // The point on the rectangle's plane under the screen point, in the rectangle's
  // local space; false when the plane is edge-on or behind the camera.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* cam,
                                                 Vector2& localPoint);
  static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* cam,
                                                 Vector3& worldPoint);
  static Vector2 WorldToScreenPoint(const Camera* cam, Vector3 world);
};

}  // namespace rw
