#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace rw {

// The topmost UI element under a pointer.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Vector2 screenPosition;
  bool isValid() const { return static_cast<bool>(gameObject); }
};

}  // namespace rw
