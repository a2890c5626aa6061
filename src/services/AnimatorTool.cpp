/*
 * Runs callbacks at a chosen point of an animation clip by writing an event into the clip and
 * routing it back by clip name. AddEvent writes the event and files the callback in animatorDic;
 * when the clip reaches it, AnimatorEvent looks up the name it carries and runs that list. Clips
 * are shared between animators, so both adding and OnDestroy take other tools into account.
 */
#include "services/AnimatorTool.h"

#include <algorithm>

#include "platform/animation/AnimationEventHandlers.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/serialize/TypeRegistry.h"

using namespace rw;

RW_COMPONENT(AnimatorTool, Behaviour, f) {}
RW_ANIMATION_EVENT(AnimatorTool, AnimatorEvent);

void AnimatorTool::Start() {
  if (!animator) animator = GetComponent<Animator>();
}

Animator* AnimatorTool::CurAnimator() {
  // Looked up on demand, so AddEvent also works before Start has run.
  if (!animator) animator = GetComponent<Animator>();
  return animator.get();
}

void AnimatorTool::AddEvent(const std::string& clipName, float time, std::function<void()> callback) {
  auto it = animatorDic.find(clipName);
  // The first call for a clip name fixes the event's time; later ones join the same list and their
  // time is not read.
  if (it != animatorDic.end()) {
    it->second.push_back(std::move(callback));
    return;
  }
  if (Animator* a = CurAnimator()) {
    if (AnimatorController* c = a->runtimeAnimatorController()) {
      for (AnimationClip* clip : c->animationClips()) {
        if (clip->name != clipName) continue;
        AnimationEvent e;
        e.functionName = kHandler;
        // Turns the fraction into seconds: 0.5 of a 2 second clip is 1 second.
        e.time = clip->length * time;
        e.stringParameter = clipName;
        // Another tool on the shared clip may have written it already: once is enough.
        bool there = std::any_of(clip->events().begin(), clip->events().end(), [&](const AnimationEvent& x) {
          return x.functionName == e.functionName && x.time == e.time && x.stringParameter == clipName;
        });
        if (!there) clip->AddEvent(e);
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
  std::map<std::string, std::vector<std::function<void()>>> mine;
  // Emptied first, so an event that still arrives finds no callback here.
  mine.swap(animatorDic);
  Animator* a = animator.get();
  AnimatorController* c = a ? a->runtimeAnimatorController() : nullptr;
  if (!c) return;
  // Clips are shared: only this tool's events go, and only when no other tool still
  // listens to that clip; the clip's own events and other binders' hooks stay.
  std::vector<AnimatorTool*> others = FindObjectsOfType<AnimatorTool>();
  for (AnimationClip* clip : c->animationClips()) {
    if (!mine.count(clip->name)) continue;
    // Another tool counts only if it registered this name and its controller holds this very clip
    // object, since different clips may share a name.
    bool shared = std::any_of(others.begin(), others.end(), [&](AnimatorTool* t) {
      Animator* ta = t != this ? t->animator.get() : nullptr;
      AnimatorController* tc = ta ? ta->runtimeAnimatorController() : nullptr;
      if (!tc || !t->animatorDic.count(clip->name)) return false;
      auto clips = tc->animationClips();
      return std::find(clips.begin(), clips.end(), clip) != clips.end();
    });
    if (shared) continue;
    std::vector<AnimationEvent> kept;
    for (const AnimationEvent& e : clip->events())
      if (e.functionName != kHandler || e.stringParameter != clip->name) kept.push_back(e);
    clip->SetEvents(std::move(kept));
  }
}
