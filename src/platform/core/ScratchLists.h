#pragma once
#include <cstddef>
#include <deque>
#include <vector>

namespace rw {

// Lists for a pass that may run again inside itself (an OnEnable that activates another
// object): one list per nesting level, kept between calls, so the pass allocates
// nothing once warm.
template <class T>
class ScratchLists {
 public:
  class Lease {
   public:
    explicit Lease(ScratchLists& owner) : owner_(owner), list_(owner.Take()) {}
    ~Lease() {
      list_.clear();
      --owner_.depth_;
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    std::vector<T>& operator*() { return list_; }
    std::vector<T>* operator->() { return &list_; }

   private:
    ScratchLists& owner_;
    std::vector<T>& list_;
  };

 private:
  std::vector<T>& Take() {
    if (depth_ == lists_.size()) lists_.emplace_back();  // a deque keeps earlier lists in place
    std::vector<T>& list = lists_[depth_++];
    list.clear();
    return list;
  }
  std::deque<std::vector<T>> lists_;
  size_t depth_ = 0;
};

}  // namespace rw
