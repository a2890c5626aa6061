#pragma once
#include <vector>

#include "platform/core/World.h"

namespace rw {

class Animator;

// Advances every enabled animator once per frame, in FramePhase::Animation.
class AnimationSystem : public WorldService {
 public:
  AnimationSystem();
  ~AnimationSystem() override;
  static AnimationSystem& Instance() { return World::Current().Get<AnimationSystem>(); }
  static AnimationSystem* Existing();

  void Add(Animator* a);
  void Remove(Animator* a);
  int count() const { return static_cast<int>(animators_.size()) - removed_; }
  void Update();

 private:
  std::vector<Animator*> animators_;  // null once removed, compacted after each pass
  int removed_ = 0;
  int hook_ = 0;
};

}  // namespace rw
