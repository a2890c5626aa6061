/*
 * Each update places this object at Target's position plus Offset, whose z is overwritten with the
 * straight distance between the first and last bone while the roll has bones.
 */
#include "carpet/DynamicRollFollow.h"

#include "platform/serialize/TypeRegistry.h"

using namespace rw;

RW_COMPONENT(DynamicRollFollow, Behaviour, f) {
  f.Field("Target", &DynamicRollFollow::Target);
  f.Field("Offset", &DynamicRollFollow::Offset);
  f.Field("Verticles", &DynamicRollFollow::Verticles);
}

void DynamicRollFollow::Update() {
  if (DynamicRollVerticles* v = Verticles.get(); v && !v->BoneList().empty())
    Offset.z = Vector3::Distance(v->BoneList().front(), v->BoneList().back());
  if (Transform* t = Target.get()) transform()->SetPosition(t->position() + Offset);
}
