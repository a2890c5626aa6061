#pragma once
#include <memory>
#include <string>
#include <vector>

#include "services/EventInfo.h"

// The process-wide registry of clip-frame bindings: one EventInfo per (animator, clip).
class EventHandler {
 public:
  static EventHandler* Instance();

  std::vector<std::shared_ptr<EventInfo>> eventContainer;

  std::shared_ptr<EventInfo> GenerAnimationInfo(rw::Animator* animator, const std::string& clipName);
  std::shared_ptr<rw::AnimationClip> GetAnimationClip(rw::Animator* animator, const std::string& name);
  std::shared_ptr<EventInfo> GetEventInfo(rw::Animator* animator, const std::shared_ptr<rw::AnimationClip>& clip);
  void GenerAnimationEvent(EventInfo& info, int frame);
  // The callbacks of `frame`, or null.
  const std::vector<ClipEventCallback>* GetAction(rw::Animator* animator, const rw::AnimationClip* clip, int frame);
  void Clear();

  static constexpr const char* kCallbackName = "AnimatorEventCallBack";

 private:
  EventHandler() = default;
};
