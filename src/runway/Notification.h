#pragma once
#include <functional>
#include <utility>
#include <vector>

// A list of handlers that can be subscribed and unsubscribed by id. Raising it does not
// allocate.
template <class... Args>
class Notification {
 public:
  using Handler = std::function<void(Args...)>;

  int Add(Handler h) {
    handlers_.push_back({++lastId_, std::move(h)});
    return lastId_;
  }
  void Remove(int id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
  }
  bool empty() const { return handlers_.empty(); }
  void operator()(Args... args) const {
    // Index loop: a handler may subscribe another one while this runs.
    for (size_t i = 0; i < handlers_.size(); ++i)
      if (handlers_[i].fn) handlers_[i].fn(args...);
  }

 private:
  struct Entry {
    int id;
    Handler fn;
  };
  std::vector<Entry> handlers_;
  int lastId_ = 0;
};
