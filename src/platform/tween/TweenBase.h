#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenTypes.h"

namespace rw {

class SequenceTween;
class TweenManager;

// The state every tween shares: timing, loops, callbacks. Game code holds a Tween handle,
// never this object; the manager owns it and frees it after it is killed.
class TweenBase {
 public:
  virtual ~TweenBase() = default;
  TweenBase(const TweenBase&) = delete;
  TweenBase& operator=(const TweenBase&) = delete;

  // Settings.
  float delay = 0;
  float duration = 0;
  int loops = 1;  // -1 = endless
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool realtime = false;
  bool autoKill = true;
  const void* target = nullptr;  // what Tweens::Kill(target) matches
  Ref<Object> link;              // when set, the tween ends quietly once it is gone
  bool linked = false;
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  // State.
  SequenceTween* parent = nullptr;
  bool started = false, playing = true, complete = false, killed = false;
  float delayElapsed = 0, loopPos = 0;
  int completedLoops = 0;
  int createdFrame = 0;
  uint32_t slot = 0, generation = 0;

  virtual bool TargetAlive() const { return !linked || link.get() != nullptr; }
  // Length of one pass inside a sequence (endless loops count once there).
  float Span() const { return duration * static_cast<float>(loops < 0 ? 1 : loops); }
  bool InSequence() const { return parent != nullptr; }

  // Root tweens: one frame of dt seconds (delay, start-up, loops, callbacks).
  void Advance(float dt);
  // Jumps to the end of the last loop (the current one when endless) and completes.
  void FastForwardToEnd();
  // Nested tweens: placed at `local` seconds into their span by the owning sequence.
  void GotoNested(float local);

 protected:
  TweenBase() = default;
  // Captures start values; false when the target is already gone.
  virtual bool Startup() { return true; }
  // Shows the state at `pos` seconds into loop `loop`.
  virtual void ApplyLoop(int loop, float pos) = 0;
  virtual void OnLoopBegin(int /*loop*/) {}
  // Progress through one loop, 0..1, mirrored on the backward passes of a yoyo.
  float LoopProgress(int loop, float pos) const;

 private:
  bool EnsureStarted();
  // Moves dt seconds forward; returns the number of loops completed on the way.
  int Step(float dt);
  void FinishFrame(int stepsCompleted);
  bool completeFired_ = false;
  friend class TweenManager;
};

}  // namespace rw
