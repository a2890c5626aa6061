#pragma once
#include <functional>

#include "platform/tween/Tween.h"

namespace rw {

// Tweens without a target object.
class DOVirtual {
 public:
  // Calls `callback` after `delay` seconds; real time unless ignoreTimeScale is false.
  static Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);
  // Eases a float from `from` to `to`, handing each step to onUpdate.
  static Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate);
};

}  // namespace rw
