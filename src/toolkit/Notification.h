// Notification: a list of handlers subscribed and unsubscribed by id, raised in
// subscription order. Used by the path follower and the touch and tilt services.
// Depends on: nothing but the standard library.
// Does not: take locks (main thread only), or allocate while raising.
#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

template <class... Args>
class Notification {
 public:
  using Handler = std::function<void(Args...)>;

  /// Subscribes `h`; returns its id (never 0). A handler added while raising runs in
  /// that same raise, after the ones before it.
  int Add(Handler h) {
    handlers_.push_back({++lastId_, std::make_shared<Handler>(std::move(h))});
    return lastId_;
  }
  /// Unsubscribes `id` (an unknown id does nothing). Safe from inside a handler, even
  /// the running one: it stops being called and is dropped when the raise ends.
  void Remove(int id) {
    for (Entry& e : handlers_)
      if (e.id == id) e.id = 0;
    if (raising_ == 0) Compact();
  }
  bool empty() const {
    for (const Entry& e : handlers_)
      if (e.id != 0) return false;
    return true;
  }
  /// Calls every subscribed handler. Re-entrant: a handler may raise, add or remove.
  void operator()(Args... args) {
    ++raising_;
    // Index loop, and a shared copy of the handler: adding may move the list, and a
    // handler that removes itself must not destroy the function that is running.
    for (size_t i = 0; i < handlers_.size(); ++i) {
      if (handlers_[i].id == 0) continue;
      std::shared_ptr<Handler> running = handlers_[i].fn;
      if (*running) (*running)(args...);
    }
    if (--raising_ == 0) Compact();
  }

 private:
  struct Entry {
    int id;  // 0 once removed
    std::shared_ptr<Handler> fn;
  };
  void Compact() {
    std::erase_if(handlers_, [](const Entry& e) { return e.id == 0; });
  }
  std::vector<Entry> handlers_;
  int lastId_ = 0;
  int raising_ = 0;
};
