#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "shell/IEventListener.h"

class IEvent;

// The process-wide event bus: event name -> listeners in registration order. Events
// are delivered synchronously on the raiser's stack.
class EventManager {
 public:
  static bool AddListener(IEventListener* listener, const std::string& eventName);
  static void RemoveListener(IEventListener* listener, const std::string& eventName);
  static bool TriggerEvent(IEvent& evt);

  // Lists are replaced, never edited in place, so a dispatch keeps walking the list it
  // started with whatever its handlers register or remove meanwhile.
  using ListenerList = std::vector<IEventListener::Handle>;
  static std::unordered_map<std::string, std::shared_ptr<const ListenerList>> ListennerDictionary;

 private:
  static std::shared_ptr<const ListenerList> Compacted(const ListenerList& list,
                                                       const IEventListener* without = nullptr);
};
