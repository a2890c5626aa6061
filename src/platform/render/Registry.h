#pragma once
#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"

namespace rw {

// Live instances of a component type in creation order, so the renderer finds
// cameras, renderers and canvases without walking every object each frame.
template <class T>
class Registry {
 public:
  static std::vector<T*>& All() {
    static std::vector<T*> all;
    return all;
  }
  static void Add(T* t) { All().push_back(t); }
  static void Remove(T* t) {
    auto& a = All();
    a.erase(std::remove(a.begin(), a.end(), t), a.end());
  }
};

// Whether a component takes part in this frame: on an active object of a loaded scene
// and not being destroyed.
inline bool IsLive(const Component* c) {
  const GameObject* go = c->gameObject();
  return go && go->activeInHierarchy() && !c->destroyPending() && !go->destroyPending();
}

}  // namespace rw
