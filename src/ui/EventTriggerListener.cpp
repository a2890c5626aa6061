/*
 * Passes each pointer notification on to the callback slot that matches it, together with the
 * element. An empty slot is skipped, so slots can be left unbound. Callers fetch the listener with
 * Get and assign the slots directly.
 */
#include "ui/EventTriggerListener.h"

#include "platform/serialize/TypeRegistry.h"

using namespace rw;

// No field is registered: the callbacks are bound in code at run time.
RW_COMPONENT(EventTriggerListener, Behaviour, f) {}

EventTriggerListener* EventTriggerListener::Get(GameObject* go) {
  if (!go) return nullptr;
  auto* l = go->GetComponent<EventTriggerListener>();
  return l ? l : go->AddComponent<EventTriggerListener>();
}

// Callbacks are copied before the call: a handler may rebind or destroy the element.
void EventTriggerListener::OnPointerClick(PointerEventData&) {
  if (auto cb = onClick) cb(gameObject());
}

// Both slots are served, the plain one first, so one user can bind onDown and another onPointDown
// without replacing each other.
void EventTriggerListener::OnPointerDown(PointerEventData& data) {
  if (auto cb = onDown) cb(gameObject());
  if (auto cb = onPointDown) cb(gameObject(), data);
}

void EventTriggerListener::OnPointerUp(PointerEventData& data) {
  if (auto cb = onUp) cb(gameObject());
  if (auto cb = onPointUp) cb(gameObject(), data);
}

void EventTriggerListener::OnPointerEnter(PointerEventData&) {
  if (auto cb = onEnter) cb(gameObject());
}

void EventTriggerListener::OnPointerExit(PointerEventData&) {
  if (auto cb = onExit) cb(gameObject());
}

void EventTriggerListener::OnBeginDrag(PointerEventData& data) {
  if (auto cb = onDragStart) cb(gameObject(), data);
}

void EventTriggerListener::OnDrag(PointerEventData& data) {
  if (auto cb = onDrag) cb(gameObject(), data);
}

void EventTriggerListener::OnEndDrag(PointerEventData& data) {
  if (auto cb = onDragEnd) cb(gameObject(), data);
}

void EventTriggerListener::OnSelect() {
  if (auto cb = onSelect) cb(gameObject());
}

void EventTriggerListener::OnUpdateSelected() {
  if (auto cb = onUpdateSelect) cb(gameObject());
}
