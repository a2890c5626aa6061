/*
 * Answers alpha, raycast and interaction queries for a transform by walking from it up to the root
 * over the enabled CanvasGroup components. One template does the walk, and the three queries
 * differ only in the visitor they pass. Nothing is cached, so a changed group counts from the next
 * query.
 */
#include "platform/canvas/CanvasGroup.h"

#include "platform/core/GameObject.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

struct CanvasGroupFields {
  static void Add(FieldBuilder<CanvasGroup>& f) {
    f.Field("alpha", &CanvasGroup::alpha_);
    f.Field("interactable", &CanvasGroup::interactable_);
    f.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_);
    f.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
  }
};
RW_COMPONENT(CanvasGroup, Behaviour, f) { CanvasGroupFields::Add(f); }

namespace {
// A visitor returning false, or a group that ignores its parents, ends the whole walk; that group
// itself has already counted.
template <class F>
void ForGroups(const Transform* t, F&& f) {
  for (; t; t = t->parent())
    for (const auto& c : t->gameObject()->components()) {
      if (!c->Is(Component::kCanvasGroup) || c->destroyPending()) continue;
      const auto& g = static_cast<const CanvasGroup&>(*c);
      if (!g.enabled()) continue;
      if (!f(g) || g.ignoreParentGroups()) return;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const Transform* t) {
  float a = 1;
  ForGroups(t, [&](const CanvasGroup& g) {
    // Groups of 0.5 and 0.8 give 0.4; without groups the result stays 1.
    a *= g.alpha();
    return true;
  });
  return a;
}

bool CanvasGroup::BlocksRaycasts(const Transform* t) {
  bool r = true;
  // The assignment's value is also the visitor's answer, so the first blocking-off group settles
  // it.
  ForGroups(t, [&](const CanvasGroup& g) { return r = g.blocksRaycasts(); });
  return r;
}

bool CanvasGroup::Interactable(const Transform* t) {
  bool r = true;
  ForGroups(t, [&](const CanvasGroup& g) { return r = g.interactable(); });
  return r;
}

}  // namespace rw
