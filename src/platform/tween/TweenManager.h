#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/tween/TweenBase.h"

namespace rw {

// Owns every tween of the world and advances the running ones in FramePhase::Tweens.
// A tween made during a frame first advances in the next frame's pass.
class TweenManager : public WorldService {
 public:
  TweenManager();
  ~TweenManager() override;

  static TweenManager& Instance() { return World::Current().Get<TweenManager>(); }
  static TweenManager* Existing();

  // Takes ownership; returns the tween.
  template <class T>
  T* Add(T* t) {
    Register(t);
    return t;
  }
  TweenBase* Resolve(uint32_t slot, uint32_t generation) const;

  // Ends a tween (completing it first when asked). Nested tweens end with their sequence.
  void Kill(TweenBase* t, bool complete);
  // Ends it without any callback (a destroyed target, a killed parent).
  void KillQuietly(TweenBase* t);
  int KillTarget(const void* target, bool complete);
  int KillAll(bool complete);
  bool IsTweening(const void* target) const;
  int PlayingCount() const;

  void Update();

 private:
  void Register(TweenBase* t);
  void Retire(TweenBase* t);
  void Flush();

  struct Slot {
    std::unique_ptr<TweenBase> tween;
    uint32_t generation = 0;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<TweenBase*> roots_;
  std::vector<uint32_t> retired_;
  int hook_ = 0;
};

}  // namespace rw
