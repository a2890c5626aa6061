/*
 * Ties the one-thread context to a persistent game object: Awake makes the calling thread the
 * owner, and Update runs what other threads have queued.
 */
#include "ads/ios/QXiOSSDKSynchronizationContext.h"

#include "platform/core/World.h"
#include "platform/serialize/TypeRegistry.h"

using namespace rw;

namespace QXiOSSDK {

RW_COMPONENT(QXiOSSDKSynchronizationContext, Behaviour, f) {}

QXiOSSDKSynchronizationContext* QXiOSSDKSynchronizationContext::Instance() {
  // Looking first keeps repeated calls from adding a second object.
  if (auto* found = FindObjectOfType<QXiOSSDKSynchronizationContext>()) return found;
  GameObject* go = World::Current().CreateGameObject("QXiOSSDKSynchronizationContext");
  DontDestroyOnLoad(go);
  return go->AddComponent<QXiOSSDKSynchronizationContext>();
}

OneThreadContext& QXiOSSDKSynchronizationContext::Context() {
  // Created on first use, independent of the component's lifetime.
  static OneThreadContext context;
  return context;
}

void QXiOSSDKSynchronizationContext::Awake() { Context().Install(); }

void QXiOSSDKSynchronizationContext::Update() { Context().RunPending(); }

}  // namespace QXiOSSDK
