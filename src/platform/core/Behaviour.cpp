/*
 * Passes enabling, coroutine and teardown requests on to the current world.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace rw {

Behaviour::~Behaviour() {
  // A behaviour can be freed when no world is current, and then there is nobody to tell.
  if (World::HasCurrent()) World::Current().OnBehaviourFreed(this);
}

void Behaviour::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  // The flag is already stored, so isActiveAndEnabled gives the new answer during this call.
  World::Current().OnBehaviourEnabledChanged(this);
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
  return World::Current().routines().Start(std::move(routine), this);
}

void Behaviour::StopCoroutine(Coroutine c) { World::Current().routines().Stop(c); }
void Behaviour::StopAllCoroutines() { World::Current().routines().StopAll(this); }

}  // namespace rw
