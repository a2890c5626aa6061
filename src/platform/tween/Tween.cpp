/*
 * Reads and changes a tween through a slot number and a generation instead of a pointer. Calls
 * first resolve that pair through get(), and a null result turns them into a no-op or a zero or
 * false answer. Setters go through With(), which hands back the same handle for chaining.
 */
#include "platform/tween/Tween.h"

#include "platform/core/Object.h"
#include "platform/tween/TweenManager.h"

namespace rw {

// A null t leaves both ids at 0, a pair that never resolves because generation 0 is refused. A
// real tween must be registered first, since registration fills in the ids copied here.
Tween::Tween(TweenBase* t) {
  if (t) {
    slot_ = t->slot;
    generation_ = t->generation;
  }
}

TweenBase* Tween::get() const {
  TweenManager* m = TweenManager::Existing();
  return m ? m->Resolve(slot_, generation_) : nullptr;
}

bool Tween::IsPlaying() const {
  TweenBase* t = get();
  return t && t->playing && !t->complete;
}

bool Tween::IsComplete() const {
  TweenBase* t = get();
  return t && t->complete;
}

// The delay is not included. A 2 second tween with 3 loops gives 6, an endless one -1.
float Tween::Duration(bool includeLoops) const {
  TweenBase* t = get();
  if (!t) return 0;
  if (!includeLoops) return t->duration;
  return t->loops < 0 ? -1.0f : t->duration * static_cast<float>(t->loops);
}

float Tween::Elapsed(bool includeLoops) const {
  TweenBase* t = get();
  if (!t) return 0;
  return includeLoops ? t->duration * static_cast<float>(t->completedLoops) + t->loopPos
                      : t->loopPos;
}

int Tween::CompletedLoops() const {
  TweenBase* t = get();
  return t ? t->completedLoops : 0;
}

template <class F>
Tween& Tween::With(F&& f) {
  if (TweenBase* t = get()) f(*t);
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  return With([&](TweenBase& t) { t.ease = ease == Ease::Unset ? Ease::OutQuad : ease; });
}
Tween& Tween::SetDelay(float seconds) {
  return With([&](TweenBase& t) { t.delay = seconds > 0 ? seconds : 0; });
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  return With([&](TweenBase& t) {
    // A timed tween with loops at 0 would never finish in Step(), so 0 becomes 1; -5 becomes -1.
    t.loops = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
    t.loopType = type;
  });
}
Tween& Tween::SetUpdate(bool independentUpdate) {
  return With([&](TweenBase& t) { t.realtime = independentUpdate; });
}
Tween& Tween::SetAutoKill(bool autoKill) {
  return With([&](TweenBase& t) { t.autoKill = autoKill; });
}
Tween& Tween::SetTarget(const void* target) {
  return With([&](TweenBase& t) { t.target = target; });
}
Tween& Tween::SetLink(Object* obj) {
  return With([&](TweenBase& t) {
    t.link = obj;
    // A Ref whose object is gone reads null, just like one never set; this flag lets TargetAlive()
    // tell them apart.
    t.linked = obj != nullptr;
  });
}
Tween& Tween::OnStart(std::function<void()> cb) {
  return With([&](TweenBase& t) { t.onStart = std::move(cb); });
}
Tween& Tween::OnUpdate(std::function<void()> cb) {
  return With([&](TweenBase& t) { t.onUpdate = std::move(cb); });
}
Tween& Tween::OnStepComplete(std::function<void()> cb) {
  return With([&](TweenBase& t) { t.onStepComplete = std::move(cb); });
}
Tween& Tween::OnComplete(std::function<void()> cb) {
  return With([&](TweenBase& t) { t.onComplete = std::move(cb); });
}
Tween& Tween::OnKill(std::function<void()> cb) {
  return With([&](TweenBase& t) { t.onKill = std::move(cb); });
}

void Tween::Kill(bool complete) {
  if (TweenBase* t = get()) TweenManager::Instance().Kill(t, complete);
}

void Tween::Complete() {
  TweenBase* t = get();
  if (!t || t->parent) return;
  t->FastForwardToEnd();
}

void Tween::Pause() {
  // Advance() returns before it touches the delay when this is false, so a pending delay freezes
  // too.
  if (TweenBase* t = get()) t->playing = false;
}

void Tween::Play() {
  if (TweenBase* t = get()) t->playing = true;
}

}  // namespace rw
