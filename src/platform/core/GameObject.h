#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace rw {

struct Scene;
class Behaviour;

class GameObject : public Object {
 public:
  /// Made as a root of the active scene, which owns it; free it through Destroy only.
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  Transform* transform() const { return transform_; }
  /// The scene of this object's root; null without a world.
  Scene* scene() const;
  int layer() const { return layer_; }
  void SetLayer(int l) { layer_ = l; }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Runs OnEnable/OnDisable (and Awake the first time) on the whole subtree whose
  /// activeInHierarchy changes; routines of behaviours that become inactive stop.
  void SetActive(bool active);

  template <class T>
  /// The object owns the new component; Awake and OnEnable run now when the object is
  /// active (after the batch inside a creation batch).
  T* AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    T* c = new T();
    Attach(c);
    return c;
  }
  // Adds a component made elsewhere (the type registry's factories).
  Component* AddComponent(Component* c) {
    Attach(c);
    return c;
  }

  template <class T>
  /// First component of type T in order of addition, skipping ones pending destruction.
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) return t;
    return nullptr;
  }
  template <class T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> r;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) r.push_back(t);
    return r;
  }
  // First match in depth-first order, this object included.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_->children())
      if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> r;
    CollectInChildren(r, includeInactive);
    return r;
  }
  template <class T>
  /// This object first, then its parents up to the root; inactive objects included.
  T* GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
      if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Changes whenever a component is added or removed, and differs between objects, so a
  // component may keep a sibling it looked up until this moves on.
  uint64_t componentsVersion() const { return componentsVersion_; }
  // Moves on whenever any object gains or loses a component, changes parent or activity,
  // or is marked for destruction, so per-frame lists over the scene (what is drawn) are
  // rebuilt only after such a change.
  static uint64_t structureVersion();
  static void TouchStructure();

  // Active object of a loaded scene by name, or by path "a/b" from a root.
  /// Null when nothing matches; a plain name searches depth-first across loaded scenes.
  static GameObject* Find(std::string_view nameOrPath);

  bool destroyPending() const { return destroyPending_; }

 private:
  friend class World;
  friend class Transform;
  void Attach(Component* c);
  void RemoveComponent(Component* c);  // frees it
  void UpdateActiveInHierarchy(bool parentActive);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) out.push_back(t);
    for (Transform* c : transform_->children())
      c->gameObject()->CollectInChildren(out, includeInactive);
  }

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  Transform* transform_;
  std::vector<std::unique_ptr<Component>> components_;
  int sceneHandle_ = 0;  // for roots: the owning scene
  uint64_t componentsVersion_ = 0;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace rw
