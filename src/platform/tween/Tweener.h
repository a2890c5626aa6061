#pragma once
#include <functional>

#include "platform/tween/TweenBase.h"
#include "platform/tween/TweenLerp.h"

namespace rw {

// A tween of one value from what the getter reads when it starts to `endValue`.
template <class T>
class Tweener : public TweenBase {
 public:
  std::function<T()> getter;
  std::function<void(const T&)> setter;
  T startValue{};
  T endValue{};

 protected:
  bool Startup() override {
    if (getter) startValue = getter();
    return true;
  }
  void ApplyLoop(int loop, float pos) override {
    if (!TargetAlive() || !setter) return;
    setter(TweenLerp(startValue, endValue, EvaluateEase(ease, LoopProgress(loop, pos))));
  }
};

}  // namespace rw
