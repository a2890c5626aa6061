/*
 * Builds tweens that drive a callback instead of an object's property, fills in their fields and
 * then hands them to the tween manager.
 */
#include "platform/tween/DOVirtual.h"

#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweener.h"

namespace rw {

namespace {
// A pause with nothing to drive; its completion is the call.
class IntervalTween : public TweenBase {
 protected:
  void ApplyLoop(int, float) override {}
};
}  // namespace

Tween DOVirtual::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
  auto* t = new IntervalTween();
  // A negative or NaN delay fails the comparison and becomes 0.
  t->duration = delay > 0 ? delay : 0;
  t->ease = Ease::Linear;
  t->realtime = ignoreTimeScale;
  t->onComplete = std::move(callback);
  return Tween(TweenManager::Instance().Add(t));
}

Tween DOVirtual::Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
  auto* t = new Tweener<float>();
  // The start is given by the caller, so no getter is set.
  t->startValue = from;
  t->endValue = to;
  t->duration = duration > 0 ? duration : 0;
  t->setter = [cb = std::move(onUpdate)](const float& v) {
    // Calling an empty std::function would throw.
    if (cb) cb(v);
  };
  return Tween(TweenManager::Instance().Add(t));
}

}  // namespace rw
