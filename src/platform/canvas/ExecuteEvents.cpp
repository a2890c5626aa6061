/*
 * Turns a null, dying, inactive or disabled receiver into a plain refusal before asking the canvas
 * groups above it.
 */
#include "platform/canvas/ExecuteEvents.h"

namespace rw {

bool ExecuteEvents::ShouldSend(Component* c) {
  GameObject* go = c ? c->gameObject() : nullptr;
  if (!go || c->destroyPending() || go->destroyPending() || !go->activeInHierarchy()) return false;
  if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->enabled()) return false;
  return CanvasGroup::Interactable(c->transform());
}

}  // namespace rw
