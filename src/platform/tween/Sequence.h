#pragma once
#include <functional>

#include "platform/tween/Tween.h"

namespace rw {

class SequenceTween;

// Handle to a timeline: tweens and callbacks placed one after another or side by side.
// A tween placed in a sequence is driven by it and no longer runs on its own.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(SequenceTween* s);

  /// A tween already in a sequence, or ended, is ignored. Inside a sequence endless loops
  /// play once and the tween's own delay shifts it along the timeline.
  Sequence& Append(Tween t);
  // At the start of the item appended or inserted last.
  Sequence& Join(Tween t);
  /// `atPosition` in seconds from the start of the sequence; negative counts as 0.
  Sequence& Insert(float atPosition, Tween t);
  /// A negative interval adds nothing.
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> cb);
  Sequence& InsertCallback(float atPosition, std::function<void()> cb);

  // The handle setters, returning the sequence for chaining.
  Sequence& SetEase(Ease e) { Tween::SetEase(e); return *this; }
  Sequence& SetDelay(float s) { Tween::SetDelay(s); return *this; }
  Sequence& SetLoops(int n, LoopType t = LoopType::Restart) { Tween::SetLoops(n, t); return *this; }
  Sequence& SetUpdate(bool independent) { Tween::SetUpdate(independent); return *this; }
  Sequence& SetAutoKill(bool k) { Tween::SetAutoKill(k); return *this; }
  Sequence& SetTarget(const void* t) { Tween::SetTarget(t); return *this; }
  Sequence& SetLink(Object* o) { Tween::SetLink(o); return *this; }
  Sequence& OnStart(std::function<void()> cb) { Tween::OnStart(std::move(cb)); return *this; }
  Sequence& OnUpdate(std::function<void()> cb) { Tween::OnUpdate(std::move(cb)); return *this; }
  Sequence& OnStepComplete(std::function<void()> cb) { Tween::OnStepComplete(std::move(cb)); return *this; }
  Sequence& OnComplete(std::function<void()> cb) { Tween::OnComplete(std::move(cb)); return *this; }
  Sequence& OnKill(std::function<void()> cb) { Tween::OnKill(std::move(cb)); return *this; }

 private:
  SequenceTween* seq() const;
};

}  // namespace rw
