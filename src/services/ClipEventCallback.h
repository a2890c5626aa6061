#pragma once
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/animation/AnimationEvent.h"

// A callback bound to a clip frame. Two callbacks are equal when they have the same target
// object and the same method, which is how a repeated subscription is recognised.
class ClipEventCallback {
 public:
  using Fn = std::function<void(const rw::AnimationEvent&)>;

  ClipEventCallback() = default;
  // Any callable; `target` and `methodName` identify it.
  ClipEventCallback(const void* target, std::string methodName, Fn fn)
      : target_(target), methodName_(std::move(methodName)), key_(methodName_),
        fn_(std::make_shared<const Fn>(std::move(fn))) {}
  // A member function of `target`.
  template <class T>
  ClipEventCallback(T* target, void (T::*method)(const rw::AnimationEvent&), std::string methodName)
      : target_(target), methodName_(std::move(methodName)) {
    key_ = typeid(T).name();
    key_.append(reinterpret_cast<const char*>(&method), sizeof(method));
    fn_ = std::make_shared<const Fn>([target, method](const rw::AnimationEvent& e) { (target->*method)(e); });
  }

  explicit operator bool() const { return fn_ && *fn_; }
  bool operator==(const ClipEventCallback& o) const { return target_ == o.target_ && key_ == o.key_; }
  const std::string& methodName() const { return methodName_; }
  void operator()(const rw::AnimationEvent& e) const {
    if (fn_ && *fn_) (*fn_)(e);
  }
  // The callable alone, shared: holding it costs no copy of the callback.
  const std::shared_ptr<const Fn>& function() const { return fn_; }

 private:
  const void* target_ = nullptr;
  std::string methodName_;
  std::string key_;
  std::shared_ptr<const Fn> fn_;
};
