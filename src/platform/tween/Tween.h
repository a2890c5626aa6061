#pragma once
#include <cstdint>
#include <functional>

#include "platform/tween/Ease.h"
#include "platform/tween/TweenTypes.h"

namespace rw {

class Object;
class TweenBase;

// Handle to a running tween. Every call on a handle whose tween has ended does nothing,
// so game code may keep handles around freely.
class Tween {
 public:
  Tween() = default;
  explicit Tween(TweenBase* t);

  /// False once the tween was killed (or completed with auto-kill on).
  bool IsActive() const { return get() != nullptr; }
  bool IsPlaying() const;
  bool IsComplete() const;
  float Duration(bool includeLoops = true) const;
  /// Seconds, without the delay.
  float Elapsed(bool includeLoops = true) const;
  int CompletedLoops() const;

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // loops: -1 endless.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // true: real time, unaffected by the time scale.
  Tween& SetUpdate(bool independentUpdate);
  Tween& SetAutoKill(bool autoKill);
  Tween& SetTarget(const void* target);
  // Ends the tween quietly once `obj` is destroyed.
  Tween& SetLink(Object* obj);
  Tween& OnStart(std::function<void()> cb);
  Tween& OnUpdate(std::function<void()> cb);
  Tween& OnStepComplete(std::function<void()> cb);
  Tween& OnComplete(std::function<void()> cb);
  Tween& OnKill(std::function<void()> cb);

  /// With `complete`, jumps to the end first (end values and OnComplete), then OnKill.
  /// A tween inside a sequence ends only with its sequence.
  void Kill(bool complete = false);
  /// Jumps to the end with the end values and OnComplete; ignored inside a sequence.
  void Complete();
  /// Pause and Play keep the elapsed time.
  void Pause();
  void Play();

  TweenBase* get() const;
  bool operator==(const Tween& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }

 private:
  // Applies f to the live tween, if any; returns the handle for chaining.
  template <class F>
  Tween& With(F&& f);

  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace rw
