/*
 * Builds ready-made tweens and offers bulk operations on them. Creation goes through Instance(),
 * while queries and kills use Existing() and answer 0 or false when there is no manager.
 */
#include "platform/tween/Tweens.h"

#include "platform/tween/SequenceTween.h"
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

// Inside this function the plain name Sequence means the function itself, so the handle type needs
// rw::.
rw::Sequence Tweens::Sequence() { return rw::Sequence(TweenManager::Instance().Add(new SequenceTween())); }

int Tweens::Kill(const void* target, bool complete) {
  TweenManager* m = TweenManager::Existing();
  return m ? m->KillTarget(target, complete) : 0;
}

int Tweens::KillAll(bool complete) {
  TweenManager* m = TweenManager::Existing();
  return m ? m->KillAll(complete) : 0;
}

bool Tweens::IsTweening(const void* target) {
  TweenManager* m = TweenManager::Existing();
  return m && m->IsTweening(target);
}

int Tweens::TotalPlayingTweens() {
  TweenManager* m = TweenManager::Existing();
  return m ? m->PlayingCount() : 0;
}

// The wait is stored as duration, not as the tween's delay. Even a wait of 0 does not call back at
// once: the tween first advances in the next frame's pass.
Tween Tweens::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
  auto* t = new IntervalTween();
  t->duration = delay > 0 ? delay : 0;
  t->ease = Ease::Linear;
  t->realtime = ignoreTimeScale;
  t->onComplete = std::move(callback);
  return Tween(TweenManager::Instance().Add(t));
}

// No getter is set, so Startup() keeps startValue at from. The callback becomes the setter, which
// leaves the handle's OnUpdate free for other use.
Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
  auto* t = new Tweener<float>();
  t->startValue = from;
  t->endValue = to;
  t->duration = duration > 0 ? duration : 0;
  t->setter = [cb = std::move(onUpdate)](const float& v) {
    if (cb) cb(v);
  };
  return Tween(TweenManager::Instance().Add(t));
}

}  // namespace rw
