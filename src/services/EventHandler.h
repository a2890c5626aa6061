#pragma once
#include <memory>
#include <set>
#include <string>
#include <utility>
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
  // Drops the records of that animator (its listener is going) and of every animator
  // already gone, with the clip hooks no remaining record uses. Records would otherwise
  // pile up with every level load.
  void Forget(const rw::Ref<rw::Animator>& animator);

  static constexpr const char* kCallbackName = "AnimatorEventCallBack";

 private:
  EventHandler() = default;
  // Frame `frame`'s time in `clip`, in seconds, single precision.
  static float FrameTime(const rw::AnimationClip& clip, int frame);

  // (clip name, frame) pairs whose "hook already there" warning has been said this run:
  // every fan of a level binds the same frames.
  std::set<std::pair<std::string, int>> hookWarned_;
};
