#pragma once
#include <cstdint>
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

  // Roles that modules mark on their component types, so that the loops run for every
  // object each frame find them without a cast.
  enum Kind : uint8_t { kGraphic = 1, kMeshEffect = 2, kCanvasGroup = 4, kCanvas = 8, kRenderGroup = 16,
                      kRectTransform = 32 };
  bool Is(Kind k) const { return (kinds_ & k) != 0; }

 protected:
  Component() = default;
  void AddKind(Kind k) { kinds_ = static_cast<uint8_t>(kinds_ | k); }

 private:
  friend class GameObject;
  friend class World;
  friend class TypeRegistry;
  GameObject* gameObject_ = nullptr;
  const TypeInfo* typeInfo_ = nullptr;
  bool destroyPending_ = false;
  uint8_t kinds_ = 0;
};

}  // namespace rw
