/*
 * Places nested tweens and callbacks on a timeline and moves a playhead along it. ApplyLoop turns
 * loop progress into a time, and GotoTimeline handles what lies between the old and new playhead,
 * in either direction. Restart loops are rewound in OnLoopBegin first; otherwise the jump to the
 * start would count as playing backwards.
 */
#include "platform/tween/SequenceTween.h"

#include <algorithm>

#include "platform/tween/TweenManager.h"

namespace rw {

void SequenceTween::Insert(float at, TweenBase* t) {
  if (!t || t == this || t->parent || t->killed) return;
  t->parent = this;
  // An endless tween would leave the timeline without a finite end.
  if (t->loops < 0) t->loops = 1;
  float start = std::max(0.0f, at) + t->delay;  // a nested delay shifts it on the timeline
  t->delay = 0;
  items_.push_back({start, t, nullptr});
  duration = std::max(duration, start + t->Span());
  // Leaves out the nested delay: after Insert(1) of a tween with delay 0.5, placed at 1.5, Join
  // still uses 1.
  lastInsertAt_ = std::max(0.0f, at);
}

void SequenceTween::InsertCallback(float at, std::function<void()> cb) {
  if (!cb) return;
  at = std::max(0.0f, at);
  items_.push_back({at, nullptr, std::make_unique<std::function<void()>>(std::move(cb))});
  duration = std::max(duration, at);
}

void SequenceTween::KillChildren() {
  for (auto& it : items_)
    if (it.tween) TweenManager::Instance().KillQuietly(it.tween);
}

void SequenceTween::ApplyLoop(int loop, float pos) {
  float tl = duration * LoopProgress(loop, pos);
  // The duration check also avoids dividing 0 by 0.
  if (ease != Ease::Linear && duration > 0) tl = duration * EvaluateEase(ease, tl / duration);
  GotoTimeline(tl);
}

void SequenceTween::OnLoopBegin(int /*loop*/) {
  if (loopType != LoopType::Restart) return;
  // Rewind: later items first, so each property ends on its earliest start value.
  for (size_t i = items_.size(); i-- > 0;) {
    TweenBase* t = items_[i].tween;
    // A tween that has not started has no start value to return to.
    if (t && t->started && t->TargetAlive()) t->GotoNested(0);
  }
  playhead_ = -1;
}

void SequenceTween::GotoTimeline(float to) {
  const float from = playhead_;
  playhead_ = to;
  // Index loops: a callback may append to this sequence or kill it.
  if (to >= from) {
    for (size_t i = 0; i < items_.size() && !killed; ++i) {
      const float s = items_[i].at;
      if (TweenBase* t = items_[i].tween) {
        const float e = s + t->Span();
        if (to < s || from > e || (from == e && t->complete)) continue;
        // Clamping lets a large step finish a tween: with one from 1 to 2, a move from 0.5 to 3
        // lands on its end.
        if (t->TargetAlive()) t->GotoNested(std::clamp(to - s, 0.0f, t->Span()));
      } else if (from < s && s <= to) {
        // The old playhead is excluded and the new one included, so a callback at 2 fires on 1.5
        // to 2 but not again on 2 to 2.5.
        std::function<void()>* cb = items_[i].callback.get();
        (*cb)();
      }
    }
  } else {
    // Backwards, later items are undone first.
    for (size_t i = items_.size(); i-- > 0 && !killed;) {
      const float s = items_[i].at;
      if (TweenBase* t = items_[i].tween) {
        const float e = s + t->Span();
        if (from < s || to > e) continue;
        if (t->TargetAlive()) t->GotoNested(std::clamp(to - s, 0.0f, t->Span()));
      } else if (to <= s && s < from) {
        std::function<void()>* cb = items_[i].callback.get();
        (*cb)();
      }
    }
  }
}

}  // namespace rw
