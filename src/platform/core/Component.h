#pragma once
#include <string>

#include "platform/core/Object.h"

namespace rw {

class GameObject;
class Transform;
struct TypeInfo;

// Something attached to a game object. Destroyed with it, or alone through Destroy.
class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;
  // The registered type (for fields and names); null for unregistered types.
  const TypeInfo* typeInfo() const { return typeInfo_; }
  /// The registered name, else the compiler's type name (for log lines).
  std::string TypeName() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  bool destroyPending() const { return destroyPending_; }

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class World;
  friend class TypeRegistry;
  GameObject* gameObject_ = nullptr;
  const TypeInfo* typeInfo_ = nullptr;
  bool destroyPending_ = false;
};

}  // namespace rw
