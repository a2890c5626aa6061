#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/World.h"

namespace rw {

// Finishes asynchronous loads (resources, scenes) in the async pass of a later frame
// than the one that asked, in the order asked, so a load never completes on its
// caller's stack.
class AsyncLoadQueue : public WorldService {
 public:
  AsyncLoadQueue();
  ~AsyncLoadQueue() override;

  void Add(std::shared_ptr<AsyncOperation> op, std::function<void()> load);
  int pendingCount() const { return static_cast<int>(pending_.size()); }

 private:
  struct Pending {
    std::shared_ptr<AsyncOperation> op;
    std::function<void()> load;
    int frame;
  };
  void Run();

  std::vector<Pending> pending_;
  int hook_ = 0;
};

}  // namespace rw
