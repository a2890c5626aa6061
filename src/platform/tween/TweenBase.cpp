/*
 * Runs a tween's clock: delay, start-up, loops and callbacks, with the visible effect left to
 * ApplyLoop. A root tween goes through Advance, which starts it once, moves it with Step and then
 * fires callbacks in FinishFrame. FastForwardToEnd takes the same path with the remaining time,
 * while a nested tween is placed by GotoNested. Setters and callbacks may kill the tween, so
 * killed is tested again after them.
 */
#include "platform/tween/TweenBase.h"

#include <cmath>

#include "platform/tween/TweenManager.h"

namespace rw {

namespace {
constexpr float kEndTolerance = 1e-5f;
}  // namespace

float TweenBase::LoopProgress(int loop, float pos) const {
  float p = duration > 0 ? pos / duration : 1.0f;
  if (p > 1) p = 1;
  // Odd passes run backwards: 1.5 s into a 2 s pass gives 0.75 on loop 0 and 0.25 on loop 1.
  if (loopType == LoopType::Yoyo && (loop & 1)) p = 1 - p;
  return p;
}

bool TweenBase::EnsureStarted() {
  if (started) return true;
  // Set before Startup() and onStart so that neither can run twice, even if onStart completes this
  // tween.
  started = true;
  if (!TargetAlive() || !Startup()) return false;
  if (onStart) onStart();
  return !killed;
}

// With duration 1, loopPos 0.9 and dt 0.3, pos is 1.2: loop 0 is shown at its end, 0.2 carries
// over into loop 1, and 1 is returned.
int TweenBase::Step(float dt) {
  if (duration <= 0) {
    int last = loops > 0 ? loops - 1 : 0;
    ApplyLoop(last, 0);
    completedLoops = last + 1;
    complete = true;
    return 1;
  }
  int steps = 0;
  float pos = loopPos + dt;
  // Frame times summed in single precision fall a hair short of round durations.
  const float end = duration - kEndTolerance;
  for (int guard = 0;; ++guard) {
    if (pos < end) {
      loopPos = pos;
      ApplyLoop(completedLoops, pos);
      break;
    }
    ApplyLoop(completedLoops, duration);
    if (killed) break;
    pos = pos > duration ? pos - duration : 0;
    ++completedLoops;
    ++steps;
    if (loops > 0 && completedLoops >= loops) {
      complete = true;
      loopPos = duration;
      break;
    }
    // A huge step over a tiny endless loop: skip the whole passes in between.
    if (guard > 64) pos = std::fmod(pos, duration);
    loopPos = 0;
    OnLoopBegin(completedLoops);
  }
  return steps;
}

// The order is onUpdate once, onStepComplete per finished loop, then onComplete. Auto-kill comes
// last, so the tween's handle still resolves inside onComplete.
void TweenBase::FinishFrame(int stepsCompleted) {
  if (!killed && onUpdate) onUpdate();
  for (int i = 0; i < stepsCompleted && !killed; ++i)
    if (onStepComplete) onStepComplete();
  if (!complete || killed || completeFired_) return;
  completeFired_ = true;
  if (onComplete) onComplete();
  if (autoKill && !killed) TweenManager::Instance().Kill(this, false);
}

void TweenBase::Advance(float dt) {
  if (killed || complete || !playing) return;
  if (delayElapsed < delay) {
    delayElapsed += dt;
    if (delayElapsed < delay) return;
    // Time beyond the delay is not lost: delay 0.5, elapsed 0.4 and dt 0.3 leave 0.2 for the first
    // step.
    dt = delayElapsed - delay;
    delayElapsed = delay;
  }
  if (!TargetAlive() || !EnsureStarted()) {
    if (!killed) TweenManager::Instance().KillQuietly(this);
    return;
  }
  FinishFrame(Step(dt));
}

void TweenBase::FastForwardToEnd() {
  if (killed || completeFired_) return;
  delayElapsed = delay;
  if (!TargetAlive() || !EnsureStarted()) {
    if (!killed) TweenManager::Instance().KillQuietly(this);
    return;
  }
  // An endless tween has no last loop, so the current pass is made the last one.
  if (loops < 0) loops = completedLoops + 1;
  float remaining = static_cast<float>(loops - completedLoops) * duration - loopPos;
  FinishFrame(Step(remaining + kEndTolerance));
}

void TweenBase::GotoNested(float local) {
  if (!EnsureStarted()) return;
  const int n = loops < 0 ? 1 : loops;
  const float span = Span();
  if (duration <= 0 || local >= span) {
    ApplyLoop(n - 1, duration);
    completedLoops = n - 1;
    loopPos = duration;
    // Callbacks fire on arrival at the end, not again while the sequence stays past it. Moving
    // back inside the span clears complete and rearms them.
    if (!complete) {
      complete = true;
      if (onUpdate) onUpdate();
      if (onComplete) onComplete();
    }
    return;
  }
  int loop = static_cast<int>(local / duration);
  if (loop > n - 1) loop = n - 1;
  // Forward over loop borders: finish each pass so nested sequences rewind properly.
  while (completedLoops < loop) {
    ApplyLoop(completedLoops, duration);
    ++completedLoops;
    OnLoopBegin(completedLoops);
  }
  completedLoops = loop;
  loopPos = local - static_cast<float>(loop) * duration;
  complete = false;
  ApplyLoop(loop, loopPos);
  if (onUpdate) onUpdate();
}

}  // namespace rw
