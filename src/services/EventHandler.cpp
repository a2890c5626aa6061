/*
 * Keeps a record for each animator and clip pair, places a hook event on the clip for a bound
 * frame, and finds the callbacks when that hook fires. A clip name is resolved by
 * GetAnimationClip, then GetEventInfo finds or makes the record that GenerAnimationEvent and
 * GetAction work from. Hooks sit on the clip, which several animators may share, so Forget checks
 * the remaining records before it removes one.
 */
#include "services/EventHandler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

using namespace rw;

namespace {
std::string ObjectName(Animator* a) { return a ? a->gameObject()->name() : std::string(); }
}  // namespace

EventHandler* EventHandler::Instance() {
  static EventHandler* instance = new EventHandler();  // lives for the whole process
  return instance;
}

std::shared_ptr<EventInfo> EventHandler::GenerAnimationInfo(Animator* animator, const std::string& clipName) {
  auto clip = GetAnimationClip(animator, clipName);
  if (!clip) return nullptr;
  return GetEventInfo(animator, clip);
}

std::shared_ptr<AnimationClip> EventHandler::GetAnimationClip(Animator* animator, const std::string& name) {
  if (!animator) {
    Log::Error("AnimatorEventSystem[紧急]：指定Animator不得为空！");
    return nullptr;
  }
  AnimatorController* controller = animator->runtimeAnimatorController();
  if (!controller) {
    Log::Error("AnimatorEventSystem[紧急]：指定【" + ObjectName(animator) + "】Animator未挂载Controller！");
    return nullptr;
  }
  std::vector<std::shared_ptr<AnimationClip>> found;
  // Counts states, not distinct clips: one clip used by two states is found twice and also leads
  // to the warning below.
  for (const AnimatorState& s : controller->states)
    if (s.motion && s.motion->name == name) found.push_back(s.motion);
  if (found.empty()) {
    Log::Error("AnimatorEventSystem[紧急]：指定【" + ObjectName(animator) + "】Animator不存在名为【" + name +
               "】的动画片段！");
    return nullptr;
  }
  if (found.size() > 1) {
    Log::Warning("AnimatorEventSystem[一般]：指定【" + ObjectName(animator) + "】Animator存在【" +
                 std::to_string(found.size()) + "】个名为【" + name +
                 "】的动画片段！\n 建议：若非复用导致的重名，请务必修正！否则，事件将绑定在找的第一个Clip上。");
  }
  return found.front();
}

std::shared_ptr<EventInfo> EventHandler::GetEventInfo(Animator* animator, const std::shared_ptr<AnimationClip>& clip) {
  // The null argument names no animator, so this only sweeps out records whose animator is already
  // gone.
  Forget(nullptr);
  for (auto& info : eventContainer)
    if (info->animator.get() == animator && animator && info->animationClip == clip) return info;
  auto info = std::make_shared<EventInfo>();
  info->animator = animator;
  info->animationClip = clip;
  // At 30 frames per second, a clip of 1.5 seconds gives 45; a partial last frame is cut off.
  info->totalFrames = static_cast<int>(std::floor(clip->frameRate * clip->length));
  eventContainer.push_back(info);
  return info;
}

void EventHandler::GenerAnimationEvent(EventInfo& info, int frame) {
  AnimationClip* clip = info.animationClip.get();
  Animator* animator = info.animator.get();
  if (!clip) return;  // a record emptied by Clear()
  const std::string who = ObjectName(animator), clipName = clip->name;
  // totalFrames itself is allowed, because OnCompleted binds there: with 45, the valid frames are
  // 0 to 45.
  if (frame < 0 || frame > info.totalFrames) {
    Log::Error("AnimatorEventSystem[紧急]：【" + who + "】所在的动画机【" + clipName + "】片段帧数设置错误【" +
               std::to_string(frame) + "】！");
    return;
  }
  const float t = FrameTime(*clip, frame);
  // A hook may sit behind the clip's own events at that time: look at all of them.
  const AnimationEvent* other = nullptr;
  for (const AnimationEvent& e : clip->events()) {
    // Exact comparison can recognise an earlier hook because hook times come from FrameTime as
    // well.
    if (e.time != t) continue;
    if (e.functionName == kCallbackName) {
      if (hookWarned_.emplace(clipName, frame).second)
        Log::Warning("AnimatorEventSystem[一般]：【" + who + "】所在的动画机【" + clipName + "】片段【" +
                     std::to_string(frame) + "】帧已存在回调方法，无需重复添加！");
      // The record must list a hook it shares. Otherwise Forget, dropping another animator's
      // record, would see no user left and take the hook off the clip.
      info.frameEventPairs.emplace(frame, e);
      return;
    }
    if (!other) other = &e;
  }
  if (other)
    Log::Warning("AnimatorEventSystem[一般]：【" + who + "】所在的动画机【" + clipName + "】片段【" +
                 std::to_string(frame) + "】帧已存在回调方法【" + other->functionName + "】，将自动覆盖！");
  AnimationEvent e;
  e.functionName = kCallbackName;
  e.time = t;
  // Another object may play the same clip without having a CallbackListener.
  e.messageOptions = SendMessageOptions::DontRequireReceiver;
  clip->AddEvent(e);
  info.frameEventPairs[frame] = e;
  if (animator) animator->Rebind();
}

// The result points into the record's own map, so it is usable only while that record and its
// frame entry exist.
const std::vector<ClipEventCallback>* EventHandler::GetAction(Animator* animator, const AnimationClip* clip, int frame) {
  for (auto& info : eventContainer) {
    if (!animator || info->animator.get() != animator || info->animationClip.get() != clip) continue;
    auto it = info->frameCallBackPairs.find(frame);
    return it == info->frameCallBackPairs.end() ? nullptr : &it->second;
  }
  return nullptr;
}

// Adding and removing a hook both go through this formula, so the times agree. Frame 15 at 30
// frames per second is 0.5.
float EventHandler::FrameTime(const AnimationClip& clip, int frame) {
  return static_cast<float>(frame) / clip.frameRate;
}

void EventHandler::Forget(const Ref<Animator>& animator) {
  auto going = [&](const std::shared_ptr<EventInfo>& info) {
    return !info->animator || (animator.key() != 0 && info->animator.key() == animator.key());
  };
  // Records leave the container before any hook is examined, so the search below counts only the
  // survivors.
  std::vector<std::shared_ptr<EventInfo>> dropped;
  std::erase_if(eventContainer, [&](const std::shared_ptr<EventInfo>& info) {
    if (!going(info)) return false;
    dropped.push_back(info);
    return true;
  });
  for (const auto& info : dropped) {
    AnimationClip* clip = info->animationClip.get();
    if (!clip) continue;
    for (const auto& entry : info->frameEventPairs) {
      const int frame = entry.first;
      bool used = std::any_of(eventContainer.begin(), eventContainer.end(), [&](const std::shared_ptr<EventInfo>& o) {
        return o->animationClip.get() == clip && o->frameEventPairs.count(frame);
      });
      // If two animators bind frame 10 of one clip, forgetting the first keeps the hook and
      // forgetting the second removes it.
      if (!used) clip->RemoveEvents(kCallbackName, FrameTime(*clip, frame));
    }
  }
}

void EventHandler::Clear() {
  // A config may still hold one of these shared records, so each is emptied in place;
  // GenerAnimationEvent then stops at the null clip.
  for (auto& info : eventContainer) {
    if (info->animationClip) info->animationClip->ClearEvents();
    info->frameCallBackPairs.clear();
    info->frameEventPairs.clear();
    info->animator = nullptr;
    info->animationClip.reset();
  }
  eventContainer = {};
  hookWarned_.clear();
}
