// Tweens: values that move from where they are to a target over a duration, with an
// ease, delay, loops and callbacks, advanced once per frame after the animators.
// Depends on: core (targets are objects; a tween dies with its linked object), time,
// render and canvas (the shortcuts on materials, cameras, text and UI elements).
// Does not: interpolate physics bodies, or run on a thread of its own.
#pragma once
#include <functional>
#include <type_traits>

#include "platform/tween/Sequence.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweener.h"

namespace rw {

// Entry points of the tween library.
class Tweens {
 public:
  // A free value from getter() to `end`; T is float, int, double, Vector2/3/4, Color or
  // Quaternion.
  template <class T>
  /// `duration` in seconds (scaled time unless SetUpdate(true)); negative counts as 0.
  /// Nothing links it to an object: kill it, or give it SetLink.
  static Tween To(std::type_identity_t<std::function<T()>> getter,
                  std::type_identity_t<std::function<void(const T&)>> setter, T end, float duration) {
    auto* t = new Tweener<T>();
    t->getter = std::move(getter);
    t->setter = std::move(setter);
    t->endValue = end;
    t->duration = duration > 0 ? duration : 0;
    return Tween(TweenManager::Instance().Add(t));
  }
  static rw::Sequence Sequence();

  // Every tween started on `target` (the object a shortcut was called on, or SetTarget).
  static int Kill(const void* target, bool complete = false);
  static int KillAll(bool complete = false);
  static bool IsTweening(const void* target);
  static int TotalPlayingTweens();

  // Calls `callback` after `delay` seconds; real time unless ignoreTimeScale is false.
  static Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);
  // Eases a float from `from` to `to`, handing each step to onUpdate.
  static Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate);
};

}  // namespace rw
