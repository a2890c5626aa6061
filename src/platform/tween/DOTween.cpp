/*
 * Forwards static calls to the tween manager. Creating a sequence goes through Instance, while the
 * kill and query calls ask Existing and answer 0 or false when it gives null.
 */
#include "platform/tween/DOTween.h"

#include "platform/tween/SequenceTween.h"

namespace rw {

rw::Sequence DOTween::Sequence() { return rw::Sequence(TweenManager::Instance().Add(new SequenceTween())); }

int DOTween::Kill(const void* target, bool complete) {
  TweenManager* m = TweenManager::Existing();
  return m ? m->KillTarget(target, complete) : 0;
}

int DOTween::KillAll(bool complete) {
  TweenManager* m = TweenManager::Existing();
  return m ? m->KillAll(complete) : 0;
}

bool DOTween::IsTweening(const void* target) {
  TweenManager* m = TweenManager::Existing();
  return m && m->IsTweening(target);
}

int DOTween::TotalPlayingTweens() {
  TweenManager* m = TweenManager::Existing();
  return m ? m->PlayingCount() : 0;
}

}  // namespace rw
