#pragma once
#include "platform/core/Object.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweener.h"

namespace rw {

// A shortcut on an engine object: the object is the kill target and the link, and the
// getter and setter reach it through a Ref, so a destroyed one ends the tween quietly.
template <class V, class C, class Get, class Set>
Tween ShortcutTween(C* target, V end, float duration, Get get, Set set) {
  if (!target) return {};
  auto* t = new Tweener<V>();
  Ref<C> r(target);
  t->duration = duration > 0 ? duration : 0;
  t->target = target;
  t->link = static_cast<Object*>(target);
  t->linked = true;
  t->getter = [r, get] { return get(*r); };
  t->setter = [r, set](const V& v) { set(*r, v); };
  t->endValue = end;
  return Tween(TweenManager::Instance().Add(t));
}

}  // namespace rw
