#pragma once
#include <algorithm>
#include <mutex>
#include <vector>

#include "ads/AdsCallback.h"
#include "ads/ios/QXiOSSDKSynchronizationContext.h"

namespace QXiOSSDK {

// One native callback of the iOS SDK as an event: handlers are added and removed from
// any thread; Raise, called by the native side on any thread, runs them on the main
// thread.
template <class... Args>
class IOSEvent {
 public:
  using Handler = AdsCallback<Args...>;

  void Add(Handler h) {
    std::lock_guard lock(mutex_);
    handlers_.push_back(std::move(h));
  }
  // Removes the last registration of h, as unsubscribing a delegate does.
  void Remove(const Handler& h) {
    std::lock_guard lock(mutex_);
    auto it = std::find(handlers_.rbegin(), handlers_.rend(), h);
    if (it != handlers_.rend()) handlers_.erase(std::next(it).base());
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    handlers_.clear();
  }
  void Raise(Args... args) {
    QXiOSSDKSynchronizationContext::Post([this, args...] { Invoke(args...); });
  }
  // Runs the handlers here and now (on the main thread).
  void Invoke(Args... args) {
    std::vector<Handler> copy;
    {
      std::lock_guard lock(mutex_);
      copy = handlers_;
    }
    for (auto& h : copy) h(args...);
  }

 private:
  std::mutex mutex_;
  std::vector<Handler> handlers_;
};

}  // namespace QXiOSSDK
