#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ads/CallbackQueue.h"

namespace {

// The reward queue is the hand-off between SDK threads and the main thread: callbacks
// queued from several threads while the main thread drains arrive once each, in the
// order each thread queued them.
TEST(CallbackQueueTest, CallbacksFromManyThreadsRunOnceEachInTheirOrder) {
  constexpr int kThreads = 4, kEach = 2000;
  CallbackQueue queue;
  std::vector<std::vector<int>> seen(kThreads);  // touched by the draining thread only
  std::atomic<int> producing{kThreads};
  std::vector<std::thread> sdk;
  for (int t = 0; t < kThreads; ++t)
    sdk.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) queue.Enqueue([&seen, t, i] { seen[t].push_back(i); });
      --producing;
    });
  while (producing > 0) queue.RunAll();  // the main thread's frames
  for (auto& th : sdk) th.join();
  queue.RunAll();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach)) << "thread " << t;
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
  }
}

TEST(CallbackQueueTest, ACallbackMayQueueMoreWorkForTheSamePass) {
  CallbackQueue queue;
  std::vector<int> order;
  queue.Enqueue([&] {
    order.push_back(1);
    queue.Enqueue([&] { order.push_back(3); });
  });
  queue.Enqueue([&] { order.push_back(2); });
  queue.Enqueue(nullptr);  // an empty callback is skipped
  queue.RunAll();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(queue.Count(), 0u);
}

}  // namespace
