/*
 * Keeps load functions stamped with the frame that asked for them; the async pass runs those from
 * earlier frames and completes each operation right after its load, so callbacks see the result.
 */
#include "platform/resources/AsyncLoadQueue.h"

#include "platform/time/Time.h"

namespace rw {

AsyncLoadQueue::AsyncLoadQueue() {
  hook_ = World::Current().AddHook(FramePhase::Async, [this] { Run(); });
}

AsyncLoadQueue::~AsyncLoadQueue() {
  if (World::HasCurrent()) World::Current().RemoveHook(hook_);
}

void AsyncLoadQueue::Add(std::shared_ptr<AsyncOperation> op, std::function<void()> load) {
  pending_.push_back({std::move(op), std::move(load), Time::frameCount()});
}

void AsyncLoadQueue::Run() {
  if (pending_.empty()) return;
  const int frame = Time::frameCount();
  // Completion callbacks may ask for more loads: those wait for the next frame.
  std::vector<Pending> due;
  for (size_t i = 0; i < pending_.size();) {
    if (pending_[i].frame < frame) {
      due.push_back(std::move(pending_[i]));
      pending_.erase(pending_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  // Due entries have left pending_ by now, so a load or callback that calls Add can grow it
  // freely.
  for (Pending& p : due) {
    p.load();
    p.op->Complete();
  }
}

}  // namespace rw
