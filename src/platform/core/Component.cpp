/*
 * Answers questions about a component through its owner and registered type, with fallbacks when
 * either is absent.
 */
#include "platform/core/Component.h"

#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
  // The static string outlives the call, so the returned reference stays valid for a component
  // without an owner.
  static const std::string none;
  return gameObject_ ? gameObject_->name() : none;
}

std::string Component::TypeName() const {
  if (typeInfo_) return typeInfo_->name;
  const TypeInfo* t = TypeRegistry::FindByType(typeid(*this));
  return t ? t->name : typeid(*this).name();
}

}  // namespace rw
