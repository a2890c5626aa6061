/*
 * Links the handlers in eventdics to EventManager: adding one also registers this object under
 * that name, and a delivered event is matched back to its handler by name. TriggerEvent sends
 * through the same bus and returns after the listeners have run.
 */
#include "shell/BaseEvent.h"

#include "platform/serialize/TypeRegistry.h"
#include "shell/EventManager.h"
#include "shell/GameEvent.h"

RW_COMPONENT(BaseEvent, GameBase, f) {}

void BaseEvent::AddEventListener(const std::string& evtName, Handler handler) {
  if (eventdics.contains(evtName)) return;
  eventdics.emplace(evtName, std::move(handler));
  EventManager::AddListener(this, evtName);
}

void BaseEvent::TriggerEvent(const std::string& evtName, std::any data) {
  GameEvent evt(evtName, std::move(data));
  EventManager::TriggerEvent(evt);
}

void BaseEvent::RemoveEventListener() {
  // The map supplies the names to unregister, so it is cleared only afterwards.
  for (const auto& [name, handler] : eventdics) EventManager::RemoveListener(this, name);
  eventdics.clear();
}

bool BaseEvent::HandleEvent(IEvent& evt) {
  HandleEvent(evt.GetEventName(), evt.GetEventInfo());
  // The bus ignores this result.
  return false;
}

void BaseEvent::HandleEvent(const std::string& evtName, const std::any& data) {
  auto it = eventdics.find(evtName);
  if (it != eventdics.end() && it->second) {
    // A copy, so a handler that replaces handlers does not pull its own code away.
    Handler h = it->second;
    h(data);
  }
}
