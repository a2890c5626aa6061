#pragma once
#include "ads/ios/OneThreadContext.h"
#include "platform/core/Behaviour.h"

namespace QXiOSSDK {

// Brings native callbacks onto the main thread: installs the main thread's one-thread
// context when created and runs what other threads posted to it every frame.
class QXiOSSDKSynchronizationContext : public rw::Behaviour {
 public:
  // The existing one, or a new persistent object named after the class.
  static QXiOSSDKSynchronizationContext* Instance();
  // The main thread's context (exists before any instance, so early posts wait).
  static OneThreadContext& Context();
  static void Post(AdsAction callback) { Context().Post(std::move(callback)); }

  void Awake() override;
  void Update() override;
};

}  // namespace QXiOSSDK
