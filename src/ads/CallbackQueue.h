#pragma once
#include <deque>
#include <mutex>

#include "ads/AdsCallback.h"

// First-in-first-out queue of callbacks that SDK threads and the main thread share.
// Callbacks run outside the lock, so a callback may queue more work.
class CallbackQueue {
 public:
  void Enqueue(AdsAction action);
  // Runs queued callbacks in order until the queue is empty.
  void RunAll();
  size_t Count() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::deque<AdsAction> items_;
};
