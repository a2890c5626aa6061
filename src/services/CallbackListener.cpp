#include "services/CallbackListener.h"

#include <cmath>

#include "platform/animation/AnimationEventHandlers.h"
#include "platform/core/GameObject.h"
#include "platform/serialize/TypeRegistry.h"
#include "services/EventHandler.h"

using namespace rw;

RW_COMPONENT(CallbackListener, Behaviour, f) {}
RW_ANIMATION_EVENT(CallbackListener, AnimatorEventCallBack);

void CallbackListener::Awake() {
  animator = GetComponent<Animator>();
  eventHandler = EventHandler::Instance();
}

void CallbackListener::OnDestroy() {
  if (!animator) animator = GetComponent<Animator>();
  EventHandler::Instance()->Forget(animator);
}

void CallbackListener::AnimatorEventCallBack(const AnimationEvent& e) {
  AnimationClip* clip = e.clip;
  if (!animator) animator = GetComponent<Animator>();  // added while its object was inactive
  if (!eventHandler) eventHandler = EventHandler::Instance();
  if (!clip) return;
  // The event time is frame / frameRate in single precision; the product can land a hair
  // under the whole frame, which floor would turn into the frame before.
  const int frame = static_cast<int>(std::floor(clip->frameRate * e.time + 1e-3f));
  const auto* callbacks = eventHandler->GetAction(animator.get(), clip, frame);
  if (!callbacks) return;
  // A callback may bind more callbacks: run the ones bound now, each held while it runs.
  const size_t n = callbacks->size();
  for (size_t i = 0; i < n && i < callbacks->size(); ++i)
    if (std::shared_ptr<const ClipEventCallback::Fn> fn = (*callbacks)[i].function(); fn && *fn) (*fn)(e);
}
