#include "crowd/RigSlotMount.h"

#include "platform/animation/HumanoidRig.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/serialize/TypeRegistry.h"

using namespace rw;

RW_COMPONENT(RigSlotMount, Behaviour, f) {
  f.Field("rig", &RigSlotMount::rig);
  f.Field("slot", &RigSlotMount::slot);
  f.Field("twin", &RigSlotMount::twin);
}

namespace {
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
  r->Build();
  Transform* target = FindDeep(r->transform(), slot);
  if (!target) {
    Log::Error("RigSlotMount on '" + transform()->Path() + "': slot: no bone named '" + slot + "'");
    return;
  }
  transform()->SetParent(target, false);
}

void RigSlotMount::LateUpdate() {
  MeshRenderer* other = twin.get();
  MeshRenderer* self = GetComponent<MeshRenderer>();
  if (!self || !other) return;
  self->SetEnabled(other->gameObject()->activeInHierarchy());
  auto mine = self->material();
  auto theirs = other->material();
  if (mine && theirs) mine->SetFloat("_ShowScale", theirs->GetFloat("_ShowScale"));
}
