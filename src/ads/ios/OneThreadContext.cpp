/*
 * Runs or queues a callback by comparing thread ids; before Install the default id equals no
 * running thread, so every post waits.
 */
#include "ads/ios/OneThreadContext.h"

namespace QXiOSSDK {

void OneThreadContext::Install() { owner_ = std::this_thread::get_id(); }

bool OneThreadContext::OnOwnThread() const { return owner_.load() == std::this_thread::get_id(); }

void OneThreadContext::Post(AdsAction callback) {
  if (OnOwnThread()) callback();
  else queue_.Enqueue(std::move(callback));
}

}  // namespace QXiOSSDK
