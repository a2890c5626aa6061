/*
 * Steps the enabled animators from a hook on the world's animation phase, each with scaled or
 * unscaled frame time. Animators are added and removed by pointer; removal only blanks a slot, and
 * Update compacts the list once its pass is over.
 */
#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/time/Time.h"

namespace rw {

AnimationSystem::AnimationSystem() {
  hook_ = World::Current().AddHook(FramePhase::Animation, [this] { Update(); });
}

AnimationSystem::~AnimationSystem() {
  if (World::HasCurrent()) World::Current().RemoveHook(hook_);
}

AnimationSystem* AnimationSystem::Existing() {
  return World::HasCurrent() ? World::Current().Find<AnimationSystem>() : nullptr;
}

void AnimationSystem::Add(Animator* a) { animators_.push_back(a); }

void AnimationSystem::Remove(Animator* a) {
  // Erasing here would shift later animators under Update's index when one is disabled mid-pass,
  // and the next would miss its step.
  for (auto& p : animators_)
    if (p == a) {
      p = nullptr;
      ++removed_;
    }
}

void AnimationSystem::Update() {
  const float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
  const size_t n = animators_.size();  // animators enabled during the pass start next frame
  for (size_t i = 0; i < n; ++i)
    if (Animator* a = animators_[i])
      a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
  if (removed_ > 0) {
    animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
    removed_ = 0;
  }
}

}  // namespace rw
