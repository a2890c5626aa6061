/*
 * Attaches callbacks to frames of one animation clip and sets the parameters their clip events
 * carry. ConfigEvent files the callback in the shared EventInfo, has EventHandler generate a clip
 * event for a frame that lacks one, and remembers the frame in keyFrame. SetParms then edits that
 * frame's event, so it has to follow ConfigEvent, and ResignEvent writes the events back into the
 * clip.
 */
#include "services/BaseEventConfig.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "services/EventHandler.h"

using namespace rw;

void BaseEventConfig::ConfigEvent(int frame, ClipEventCallback callback) {
  if (!callback || !a_Event) return;
  // Set even when the callback turns out to be a duplicate, so a following SetParms still
  // addresses this frame.
  keyFrame = frame;
  auto& list = a_Event->frameCallBackPairs[frame];
  // A callback already listed for this frame is not added again, which keeps it from running
  // twice.
  if (std::find(list.begin(), list.end(), callback) != list.end()) {
    Log::Warning("AnimatorEventSystem[一般]：指定AnimationClip【" +
                 (a_Event->animationClip ? a_Event->animationClip->name : std::string()) + "】已经订阅了该事件【" +
                 callback.methodName() + "】！\n 建议：请勿频繁订阅！");
  } else {
    list.push_back(std::move(callback));
  }
  // One clip event serves the whole frame: a second callback on frame 10 joins the list without
  // generating another event.
  if (!a_Event->frameEventPairs.count(keyFrame)) EventHandler::Instance()->GenerAnimationEvent(*a_Event, keyFrame);
}

Animator* BaseEventConfig::SetParms(const std::string& stringParm, int intParm, float floatParm, std::any objectParm) {
  if (!a_Event) return animator.get();
  auto it = a_Event->frameEventPairs.find(keyFrame);
  // Nothing is changed when keyFrame has no event, as before the first ConfigEvent, where it is
  // normally -1.
  if (it == a_Event->frameEventPairs.end()) return animator.get();
  // The parameters belong to the frame's event, so all callbacks on that frame share them and the
  // last call wins.
  it->second.stringParameter = stringParm;
  it->second.intParameter = intParm;
  it->second.floatParameter = floatParm;
  it->second.objectReferenceParameter = std::move(objectParm);
  ResignEvent();
  return animator.get();
}

void BaseEventConfig::ResignEvent() {
  if (!a_Event || !a_Event->animationClip) return;
  // The clip is shared: only this pair's hooks are swapped, so the other animators' hooks
  // and the clip's own events stay.
  AnimationClip& clip = *a_Event->animationClip;
  for (auto& [frame, e] : a_Event->frameEventPairs) {
    // Removing the hook at the same time before adding it keeps repeated calls from piling up
    // copies.
    clip.RemoveEvents(EventHandler::kCallbackName, e.time);
    clip.AddEvent(e);
  }
  // Done after every hook is in place, so one rebind covers them all.
  if (Animator* a = animator.get()) a->Rebind();
}

// This and the setters below depend on the animator alone, not on a_Event. They return null once
// the animator is gone, so a chained call must allow for that.
Animator* BaseEventConfig::SetBool(std::string_view name, bool value) {
  if (Animator* a = animator.get()) a->SetBool(name, value);
  return animator.get();
}
Animator* BaseEventConfig::SetBool(int id, bool value) {
  if (Animator* a = animator.get()) a->SetBool(id, value);
  return animator.get();
}
Animator* BaseEventConfig::SetFloat(std::string_view name, float value) {
  if (Animator* a = animator.get()) a->SetFloat(name, value);
  return animator.get();
}
Animator* BaseEventConfig::SetFloat(int id, float value) {
  if (Animator* a = animator.get()) a->SetFloat(id, value);
  return animator.get();
}
// The damping arguments go to the animator unchanged; no smoothing state is kept here.
Animator* BaseEventConfig::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
  if (Animator* a = animator.get()) a->SetFloat(name, value, dampTime, deltaTime);
  return animator.get();
}
Animator* BaseEventConfig::SetFloat(int id, float value, float dampTime, float deltaTime) {
  if (Animator* a = animator.get()) a->SetFloat(id, value, dampTime, deltaTime);
  return animator.get();
}
Animator* BaseEventConfig::SetTrigger(std::string_view name) {
  if (Animator* a = animator.get()) a->SetTrigger(name);
  return animator.get();
}
Animator* BaseEventConfig::SetTrigger(int id) {
  if (Animator* a = animator.get()) a->SetTrigger(id);
  return animator.get();
}
