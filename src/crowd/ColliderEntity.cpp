/*
 * Shows a pick-up's effect: Start takes the first child as EftGo, then replaces that reference
 * with a pooled effect chosen by the sign of Value. The constructor and destructor keep the
 * registry behind All() in step with the object's lifetime.
 */
#include "crowd/ColliderEntity.h"

#include "platform/core/GameObject.h"
#include "platform/render/Registry.h"
#include "platform/serialize/TypeRegistry.h"
#include "services/Pools.h"

using namespace rw;

RW_COMPONENT(ColliderEntity, Behaviour, f) {
  f.Field("CurEntity", &ColliderEntity::CurEntity);
  f.Field("Value", &ColliderEntity::Value);
}

ColliderEntity::ColliderEntity() { Registry<ColliderEntity>::Add(this); }
ColliderEntity::~ColliderEntity() { Registry<ColliderEntity>::Remove(this); }
const std::vector<ColliderEntity*>& ColliderEntity::All() { return Registry<ColliderEntity>::All(); }

void ColliderEntity::Start() {
  Transform* tr = transform();
  if (tr->childCount() > 0) EftGo = tr->GetChild(0)->gameObject();
  if (!Pools::Instance) return;
  // Zero counts as a bad pick-up. If nothing is spawned, EftGo keeps the child found above.
  if (GameObject* look = Pools::Spawn(Value <= 0 ? "Effects_NoLike" : "Effects_Like")) {
    Transform* lt = look->transform();
    lt->SetParent(tr, false);
    lt->SetLocalPosition(Vector3::zero());
    lt->SetLocalRotation(Quaternion::identity());
    lt->SetLocalScale(Vector3::one());
    EftGo = look;
  }
}

void ColliderEntity::OnDelete() { gameObject()->SetActive(false); }
