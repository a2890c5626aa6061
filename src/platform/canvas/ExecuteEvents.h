#pragma once
#include <exception>
#include <string>
#include <vector>

#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/PointerEventData.h"
#include "platform/core/Behaviour.h"
#include "platform/log/Log.h"

namespace rw {

// Sends pointer events to the handler interfaces on an object. Only enabled behaviours
// of active objects receive them, and nothing under a non-interactable canvas group.
class ExecuteEvents {
 public:
  // Whether a component should get events now.
  static bool ShouldSend(Component* c);

  template <class H>
  static bool CanHandle(GameObject* go) {
    if (!go) return false;
    for (auto& c : go->components())
      if (dynamic_cast<H*>(c.get()) && ShouldSend(c.get())) return true;
    return false;
  }

  // The object itself or its nearest parent with a live handler of that kind.
  template <class H>
  static GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
      if (CanHandle<H>(t->gameObject())) return t->gameObject();
    return nullptr;
  }

  // Calls fn on every live handler of the object; true when there was one.
  template <class H>
  static bool Execute(GameObject* go, PointerEventData& data, void (H::*fn)(PointerEventData&),
                      const char* what) {
    if (!go) return false;
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
      if (dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    bool any = false;
    for (auto& r : targets) {
      Component* c = r.get();
      if (!c || !ShouldSend(c)) continue;
      any = true;
      try {
        (dynamic_cast<H*>(c)->*fn)(data);
      } catch (const std::exception& e) {
        Log::Exception(std::string(e.what()) + " (in " + c->TypeName() + "." + what + " of " +
                       c->transform()->Path() + ")");
      }
    }
    return any;
  }

  // Execute on the first object from go upwards that handles it; returns that object.
  template <class H>
  static GameObject* ExecuteHierarchy(GameObject* go, PointerEventData& data,
                                      void (H::*fn)(PointerEventData&), const char* what) {
    GameObject* h = GetEventHandler<H>(go);
    if (h) Execute<H>(h, data, fn, what);
    return h;
  }
};

}  // namespace rw
