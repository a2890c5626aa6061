#include "services/AnimatorTool.h"

#include "platform/animation/AnimationEventHandlers.h"
#include "platform/core/GameObject.h"
#include "platform/serialize/TypeRegistry.h"

using namespace rw;

RW_COMPONENT(AnimatorTool, Behaviour, f) {}
RW_ANIMATION_EVENT(AnimatorTool, AnimatorEvent);

void AnimatorTool::Start() {
  if (!animator) animator = GetComponent<Animator>();
}

Animator* AnimatorTool::CurAnimator() {
  if (!animator) animator = GetComponent<Animator>();
  return animator.get();
}

void AnimatorTool::AddEvent(const std::string& clipName, float time, std::function<void()> callback) {
  auto it = animatorDic.find(clipName);
  if (it != animatorDic.end()) {
    it->second.push_back(std::move(callback));
    return;
  }
  if (Animator* a = CurAnimator()) {
    if (AnimatorController* c = a->runtimeAnimatorController()) {
      for (AnimationClip* clip : c->animationClips()) {
        if (clip->name != clipName) continue;
        AnimationEvent e;
        e.functionName = "AnimatorEvent";
        e.time = clip->length * time;
        e.stringParameter = clipName;
        clip->AddEvent(e);
        break;
      }
    }
    a->Rebind();
  }
  animatorDic[clipName].push_back(std::move(callback));
}

void AnimatorTool::AnimatorEvent(const std::string& data) {
  auto it = animatorDic.find(data);
  if (it == animatorDic.end()) return;
  const auto list = it->second;  // a callback may add more
  for (const auto& cb : list)
    if (cb) cb();
}

void AnimatorTool::OnDestroy() {
  animatorDic.clear();
  if (Animator* a = animator.get())
    if (AnimatorController* c = a->runtimeAnimatorController())
      for (AnimationClip* clip : c->animationClips()) clip->ClearEvents();
}
