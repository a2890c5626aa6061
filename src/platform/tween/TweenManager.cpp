/*
 * Stores tweens in reusable slots and drives the root ones once per frame. Register puts a tween
 * in a slot and in roots_, Update advances it, and killing it passes through Retire, which marks
 * it but leaves the object in memory. Flush frees retired tweens after the pass, so code still
 * running inside a killed tween can finish. Handles reach a tween through Resolve, which compares
 * generations.
 */
#include "platform/tween/TweenManager.h"

#include "platform/time/Time.h"
#include "platform/tween/SequenceTween.h"

namespace rw {

namespace {
// Generations are unique across worlds, so a handle from an old world never resolves.
uint32_t g_nextGeneration = 1;
}  // namespace

TweenManager::TweenManager() {
  hook_ = World::Current().AddHook(FramePhase::Tweens, [this] { Update(); });
  roots_.reserve(256);
}

// The hook captures this, so it must go before the manager does, unless the world is no longer
// current.
TweenManager::~TweenManager() {
  if (World::HasCurrent()) World::Current().RemoveHook(hook_);
}

TweenManager* TweenManager::Existing() {
  return World::HasCurrent() ? World::Current().Find<TweenManager>() : nullptr;
}

void TweenManager::Register(TweenBase* t) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  s.tween.reset(t);
  // A reused slot gets a new generation, so handles to its former tween do not resolve to this
  // one.
  s.generation = g_nextGeneration++;
  t->slot = index;
  t->generation = s.generation;
  t->createdFrame = Time::frameCount();
  roots_.push_back(t);
}

TweenBase* TweenManager::Resolve(uint32_t slot, uint32_t generation) const {
  if (slot >= slots_.size() || generation == 0) return nullptr;
  const Slot& s = slots_[slot];
  if (s.generation != generation || !s.tween || s.tween->killed) return nullptr;
  return s.tween.get();
}

// Callers must test killed first. Retiring a tween twice would queue its slot twice, and Flush
// would then offer the same slot to two new tweens.
void TweenManager::Retire(TweenBase* t) {
  t->killed = true;
  slots_[t->slot].generation = 0;  // handles read as gone at once
  retired_.push_back(t->slot);
  if (auto* seq = dynamic_cast<SequenceTween*>(t)) seq->KillChildren();
}

void TweenManager::Kill(TweenBase* t, bool complete) {
  if (!t || t->killed) return;
  if (t->parent) return;  // a nested tween lives and dies with its sequence
  if (complete) t->FastForwardToEnd();
  // Completing may already have killed the tween through auto-kill or a callback; going on would
  // retire it and call onKill a second time.
  if (t->killed) return;
  Retire(t);
  if (t->onKill) t->onKill();
}

void TweenManager::KillQuietly(TweenBase* t) {
  if (t && !t->killed) Retire(t);
}

// The size is read again on each turn, so a tween that a completion callback starts on the same
// target is ended and counted too.
int TweenManager::KillTarget(const void* target, bool complete) {
  if (!target) return 0;
  int n = 0;
  // By index: completing a tween may start others.
  for (size_t i = 0; i < roots_.size(); ++i) {
    TweenBase* t = roots_[i];
    if (!t->killed && !t->parent && t->target == target) {
      Kill(t, complete);
      ++n;
    }
  }
  return n;
}

int TweenManager::KillAll(bool complete) {
  int n = 0;
  for (size_t i = 0; i < roots_.size(); ++i) {
    TweenBase* t = roots_[i];
    if (!t->killed && !t->parent) {
      Kill(t, complete);
      ++n;
    }
  }
  return n;
}

bool TweenManager::IsTweening(const void* target) const {
  for (TweenBase* t : roots_)
    if (!t->killed && !t->parent && t->target == target && t->playing && !t->complete) return true;
  return false;
}

int TweenManager::PlayingCount() const {
  int n = 0;
  for (TweenBase* t : roots_) n += !t->killed && !t->parent && t->playing && !t->complete;
  return n;
}

void TweenManager::Update() {
  const int frame = Time::frameCount();
  const float scaled = Time::deltaTime();
  const float unscaled = Time::unscaledDeltaTime();
  // Tweens started by callbacks in this pass wait for the next frame.
  const size_t n = roots_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenBase* t = roots_[i];
    // Nested tweens are skipped because their sequence places them.
    if (t->killed || t->parent || t->createdFrame == frame) continue;
    t->Advance(t->realtime ? unscaled : scaled);
  }
  Flush();
}

// roots_ is compacted first because the test reads each tween, which the second loop may free.
// With B killed, A B C becomes A C. A tween that gained a parent leaves roots_ but keeps its slot.
void TweenManager::Flush() {
  size_t j = 0;
  for (size_t i = 0; i < roots_.size(); ++i)
    if (!roots_[i]->killed && !roots_[i]->parent) roots_[j++] = roots_[i];
  roots_.resize(j);
  for (uint32_t index : retired_) {
    slots_[index].tween.reset();
    freeSlots_.push_back(index);
  }
  retired_.clear();
}

}  // namespace rw
