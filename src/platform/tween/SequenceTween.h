#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/TweenBase.h"

namespace rw {

// A timeline of nested tweens and callbacks. Nested tweens take their start values when
// the playhead first reaches them, so a later step starts where an earlier one ended.
class SequenceTween : public TweenBase {
 public:
  SequenceTween() { ease = Ease::Linear; }

  void Insert(float at, TweenBase* t);
  void Append(TweenBase* t) { Insert(duration, t); }
  void Join(TweenBase* t) { Insert(lastInsertAt_, t); }
  void AppendInterval(float seconds) { duration += seconds > 0 ? seconds : 0; }
  void InsertCallback(float at, std::function<void()> cb);
  void AppendCallback(std::function<void()> cb) { InsertCallback(duration, std::move(cb)); }
  void KillChildren();

 protected:
  void ApplyLoop(int loop, float pos) override;
  void OnLoopBegin(int loop) override;

 private:
  struct Item {
    float at = 0;
    TweenBase* tween = nullptr;  // null for a callback
    // Heap-held so a call stays valid while the list grows under it.
    std::unique_ptr<std::function<void()>> callback;
  };
  void GotoTimeline(float to);

  std::vector<Item> items_;
  float lastInsertAt_ = 0;
  float playhead_ = -1;  // below zero before a pass starts, so callbacks at 0 fire
};

}  // namespace rw
