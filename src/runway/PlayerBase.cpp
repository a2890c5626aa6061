/*
 * Lets BaseEvent wake first, then looks up the animator among the object and its children.
 */
#include "runway/PlayerBase.h"

#include "platform/core/GameObject.h"
#include "platform/serialize/TypeRegistry.h"

using namespace rw;

RW_COMPONENT(PlayerBase, BaseEvent, f) {}

void PlayerBase::Awake() {
  BaseEvent::Awake();
  PAnimator = gameObject()->GetComponentInChildren<Animator>(true);
}
