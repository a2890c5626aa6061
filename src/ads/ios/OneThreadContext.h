#pragma once
#include <atomic>
#include <thread>

#include "ads/CallbackQueue.h"

namespace QXiOSSDK {

// Runs callbacks on one thread: posted there, a callback runs at once; posted from any
// other thread, it waits in a thread-safe queue until that thread runs the queue.
class OneThreadContext {
 public:
  // The thread whose callbacks this context runs (the caller's).
  void Install();
  bool OnOwnThread() const;
  void Post(AdsAction callback);
  void RunPending() { queue_.RunAll(); }
  size_t PendingCount() const { return queue_.Count(); }

 private:
  std::atomic<std::thread::id> owner_{};
  CallbackQueue queue_;
};

}  // namespace QXiOSSDK
