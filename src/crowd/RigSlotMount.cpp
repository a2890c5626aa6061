/*
 * Reparents this object to a named bone once, on awake. It builds the rig, searches the bones
 * below it and attaches to the match; a missing rig or bone is logged and leaves the parent
 * unchanged.
 */
#include "crowd/RigSlotMount.h"

#include "platform/animation/HumanoidRig.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/serialize/TypeRegistry.h"

using namespace rw;

RW_COMPONENT(RigSlotMount, Behaviour, f) {
  f.Field("rig", &RigSlotMount::rig);
  f.Field("slot", &RigSlotMount::slot);
}

namespace {
// Depth-first search below t, which is not itself tested; with duplicate names the first hit in
// child order wins.
Transform* FindDeep(Transform* t, const std::string& name) {
  for (Transform* c : t->children()) {
    if (c->gameObject()->name() == name) return c;
    if (Transform* hit = FindDeep(c, name)) return hit;
  }
  return nullptr;
}
}  // namespace

void RigSlotMount::Awake() {
  HumanoidRig* r = rig.get();
  if (!r) {
    Log::Error("RigSlotMount on '" + transform()->Path() + "': rig: not set");
    return;
  }
  // The bones must exist before the search, whichever component awakes first.
  r->Build();
  Transform* target = FindDeep(r->transform(), slot);
  if (!target) {
    Log::Error("RigSlotMount on '" + transform()->Path() + "': slot: no bone named '" + slot + "'");
    return;
  }
  transform()->SetParent(target, false);
}
