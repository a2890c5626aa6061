#pragma once
#include "platform/core/Behaviour.h"

namespace rw {

// One alpha and input switch for a whole subtree; nested groups multiply unless a
// group ignores its parents.
class CanvasGroup : public Behaviour {
 public:
  CanvasGroup() { AddKind(kCanvasGroup); }
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a; }
  bool interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

  // Product of the enabled groups from `t` up to the root (or up to a group that
  // ignores its parents).
  static float EffectiveAlpha(const Transform* t);
  static bool BlocksRaycasts(const Transform* t);
  static bool Interactable(const Transform* t);

 private:
  friend struct CanvasGroupFields;
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace rw
