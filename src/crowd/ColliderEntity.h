#pragma once
#include "crowd/EntityType.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

// A pick-up on the runway: the star's contact adds (or takes) its Value in charm.
class ColliderEntity : public rw::Behaviour {
 public:
  EntityType CurEntity = EntityType::Charm;
  int Value = 0;
  rw::Ref<rw::GameObject> EftGo;

  void OnDelete();

  void Start() override;
};
