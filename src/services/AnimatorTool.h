#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"

// The older binder, keyed by clip name only: a callback at a fraction of a clip.
class AnimatorTool : public rw::Behaviour {
 public:
  static constexpr const char* kHandler = "AnimatorEvent";

  rw::Ref<rw::Animator> animator;
  std::map<std::string, std::vector<std::function<void()>>> animatorDic;

  void Start() override;
  void OnDestroy() override;

  rw::Animator* CurAnimator();
  // `time` is a fraction of the clip, 0 to 1.
  void AddEvent(const std::string& clipName, float time, std::function<void()> callback);
  void AnimatorEvent(const std::string& data);
};
