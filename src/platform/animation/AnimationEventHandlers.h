#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationEvent.h"
#include "platform/core/Behaviour.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

class GameObject;

// Which behaviour types answer which clip-event names. A type registers its handlers once,
// in its .cpp:  RW_ANIMATION_EVENT(CallbackListener, AnimatorEventCallBack);
// A handler takes nothing, the event, or its int, float or string parameter.
class AnimationEventHandlers {
 public:
  using Cast = Behaviour* (*)(Component*);
  using Call = std::function<void(Behaviour*, const AnimationEvent&)>;

  template <class T>
  static bool Register(const char* name, void (T::*m)(const AnimationEvent&)) {
    return Add(name, &CastTo<T>, [m](Behaviour* b, const AnimationEvent& e) { (static_cast<T*>(b)->*m)(e); });
  }
  template <class T>
  static bool Register(const char* name, void (T::*m)()) {
    return Add(name, &CastTo<T>, [m](Behaviour* b, const AnimationEvent&) { (static_cast<T*>(b)->*m)(); });
  }
  template <class T>
  static bool Register(const char* name, void (T::*m)(int)) {
    return Add(name, &CastTo<T>,
               [m](Behaviour* b, const AnimationEvent& e) { (static_cast<T*>(b)->*m)(e.intParameter); });
  }
  template <class T>
  static bool Register(const char* name, void (T::*m)(float)) {
    return Add(name, &CastTo<T>,
               [m](Behaviour* b, const AnimationEvent& e) { (static_cast<T*>(b)->*m)(e.floatParameter); });
  }
  template <class T>
  static bool Register(const char* name, void (T::*m)(const std::string&)) {
    return Add(name, &CastTo<T>,
               [m](Behaviour* b, const AnimationEvent& e) { (static_cast<T*>(b)->*m)(e.stringParameter); });
  }

  // Calls the handler named e.functionName on every behaviour of `go` that has one (once per
  // behaviour); returns how many ran.
  static int Deliver(GameObject* go, const AnimationEvent& e);

 private:
  template <class T>
  static Behaviour* CastTo(Component* c) {
    return dynamic_cast<T*>(c);
  }
  static bool Add(const char* name, Cast cast, Call call);
};

}  // namespace rw

#define RW_ANIMATION_EVENT(Type, Method)                                   \
  [[maybe_unused]] static const bool RW_CONCAT(rw_anim_event_, __LINE__) = \
      ::rw::AnimationEventHandlers::Register<Type>(#Method, &Type::Method)
