#pragma once
#include <functional>
#include <memory>
#include <utility>

// A callback with identity: copies compare equal, two callbacks made separately do not.
// The ads parts need that to tell "the same callback is already waiting" apart.
template <class... Args>
class AdsCallback {
 public:
  AdsCallback() = default;
  AdsCallback(std::nullptr_t) {}  // NOLINT: "no callback"
  template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                              !std::is_same_v<std::decay_t<F>, AdsCallback>>>
  AdsCallback(F&& f)  // NOLINT: any callable converts, as a lambda would to a delegate
      : f_(std::make_shared<std::function<void(Args...)>>(std::forward<F>(f))) {}

  void operator()(Args... args) const {
    if (f_ && *f_) (*f_)(args...);
  }
  explicit operator bool() const { return f_ && *f_; }
  bool operator==(const AdsCallback& o) const { return f_ == o.f_; }

 private:
  std::shared_ptr<std::function<void(Args...)>> f_;
};

using AdsAction = AdsCallback<>;
