/*
 * Keeps a list of listener handles for each event name and delivers events to them synchronously.
 * A change builds a new list and swaps it in, so a delivery under way keeps walking the list it
 * started with. A handle that holds null stands for a listener that is gone; it is skipped, and
 * dropped at the next add, remove or trigger for that name.
 */
#include "shell/EventManager.h"

#include <typeinfo>

#include "platform/core/Component.h"
#include "platform/log/Log.h"
#include "shell/IEvent.h"

std::unordered_map<std::string, std::shared_ptr<const EventManager::ListenerList>>
    EventManager::ListennerDictionary;

namespace {
std::string ListenerTypeName(const IEventListener* l) {
  // Behaviours carry their registered type name; other listeners the compiler's.
  if (auto* c = dynamic_cast<const rw::Component*>(l)) return c->TypeName();
  return typeid(*l).name();
}
}  // namespace

std::shared_ptr<const EventManager::ListenerList> EventManager::Compacted(
    const ListenerList& list, const IEventListener* without) {
  auto out = std::make_shared<ListenerList>();
  out->reserve(list.size());
  for (const auto& h : list)
    if (*h && *h != without) out->push_back(h);
  return out;
}

bool EventManager::AddListener(IEventListener* listener, const std::string& eventName) {
  if (!listener) return false;
  auto& slot = ListennerDictionary[eventName];
  // A new name has a null slot, which counts as an empty list. Dead handles go before the
  // duplicate check.
  slot = Compacted(slot ? *slot : ListenerList{});
  for (const auto& h : *slot)
    if (*h == listener) {
      rw::Log::Warning("Event Manager: Listener: " + ListenerTypeName(listener) +
                       " is already in list for event: " + eventName);
      return false;
    }
  auto grown = std::make_shared<ListenerList>(*slot);
  grown->push_back(listener->listenerHandle());
  slot = std::move(grown);
  return true;
}

void EventManager::RemoveListener(IEventListener* listener, const std::string& eventName) {
  if (!listener) return;
  auto it = ListennerDictionary.find(eventName);
  if (it == ListennerDictionary.end()) return;
  it->second = Compacted(*it->second, listener);
}

bool EventManager::TriggerEvent(IEvent& evt) {
  const std::string name = evt.GetEventName();
  auto it = ListennerDictionary.find(name);
  if (it == ListennerDictionary.end()) return false;
  // Holding this list keeps it alive while handlers change the entry. A listener added during
  // delivery waits for the next event; one removed is still called if its handle is not null.
  std::shared_ptr<const ListenerList> list = it->second;
  for (const auto& h : *list)
    if (IEventListener* l = *h) l->HandleEvent(evt);
  // Handlers may have added names meanwhile, so look the entry up again.
  auto& slot = ListennerDictionary[name];
  slot = Compacted(*slot);
  // True means that the name has an entry, even if its list is empty, because RemoveListener
  // leaves the entry in place.
  return true;
}
