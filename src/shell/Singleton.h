#pragma once
#include <mutex>
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/serialize/TypeRegistry.h"
#include "shell/GameBase.h"

// Find-or-create scene singleton over a behaviour type T (T derives Singleton<T>).
// The first T found in the loaded scenes wins and the objects of any others are
// destroyed; with none, an object "[singleton]<TypeName>" is made for it.
template <class T>
class Singleton : public GameBase {
 public:
  static T* Instance() {
    std::lock_guard<std::recursive_mutex> lock(_lock);
    if (T* t = _instance.get()) return t;
    std::vector<T*> found = rw::FindObjectsOfType<T>();
    if (!found.empty()) {
      _instance = found[0];
      for (size_t i = 1; i < found.size(); ++i) rw::Destroy(found[i]->gameObject());
    } else {
      const rw::TypeInfo* info = rw::TypeRegistry::FindByType(typeid(T));
      std::string typeName = info ? info->name : typeid(T).name();
      rw::GameObject* go = rw::World::Current().CreateGameObject("[singleton]" + typeName);
      _instance = go->AddComponent<T>();
    }
    if (PersistBetweenScenes) rw::DontDestroyOnLoad(_instance->gameObject());
    return _instance.get();
  }

  static inline bool PersistBetweenScenes = false;

 private:
  // A weak handle: once the instance is destroyed the next lookup finds or makes another.
  static inline rw::Ref<T> _instance;
  // Recursive so that a T whose Awake asks for Instance does not deadlock.
  static inline std::recursive_mutex _lock;
};
