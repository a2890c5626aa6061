/*
 * Keeps groups registered for the render system, finds the group an object belongs to, and holds
 * the linked list of work put off while a group is out of view.
 */
#include "platform/render/RenderGroup.h"

#include "platform/core/GameObject.h"
#include "platform/render/Registry.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

RW_COMPONENT(RenderGroup, Component, f) {
  f.Field("center", &RenderGroup::center);
  f.Field("size", &RenderGroup::size);
}

RenderGroup::RenderGroup() {
  AddKind(kRenderGroup);
  Registry<RenderGroup>::Add(this);
  GameObject::TouchStructure();
}

RenderGroup::~RenderGroup() {
  Registry<RenderGroup>::Remove(this);
  GameObject::TouchStructure();
}

RenderGroup* RenderGroup::Of(const Transform* t) {
  for (; t; t = t->parent())
    for (const auto& c : t->gameObject()->components())
      if (c->Is(kRenderGroup) && !c->destroyPending()) return static_cast<RenderGroup*>(c.get());
  return nullptr;
}

void RenderGroup::Defer(LateWork* w) {
  // Added at the front, so the latest deferred runs first. An entry already waiting must not be
  // added again, as its link would be overwritten.
  w->nextLate_ = late_;
  late_ = w;
}

void RenderGroup::Forget(LateWork* w) {
  for (LateWork** at = &late_; *at; at = &(*at)->nextLate_)
    if (*at == w) {
      *at = w->nextLate_;
      w->nextLate_ = nullptr;
      return;
    }
}

// Each entry is unlinked before it runs, so the list is intact if its work calls Defer or Forget.
void RenderGroup::CatchUp() {
  while (LateWork* w = late_) {
    late_ = w->nextLate_;
    w->nextLate_ = nullptr;
    w->CatchUp();
  }
}

}  // namespace rw
