/*
 * A first-in-first-out queue behind a mutex, which RunAll takes anew for each callback.
 */
#include "ads/CallbackQueue.h"

void CallbackQueue::Enqueue(AdsAction action) {
  std::lock_guard lock(mutex_);
  items_.push_back(std::move(action));
}

void CallbackQueue::RunAll() {
  for (;;) {
    AdsAction next;
    {
      // std::mutex is not recursive: holding it during next() would deadlock a callback that
      // enqueues.
      std::lock_guard lock(mutex_);
      if (items_.empty()) return;
      next = std::move(items_.front());
      items_.pop_front();
    }
    if (next) next();
  }
}

size_t CallbackQueue::Count() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

void CallbackQueue::Clear() {
  std::lock_guard lock(mutex_);
  items_.clear();
}
