#pragma once
#include <vector>

#include "crowd/EntityType.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

// A pick-up on the runway: the star's contact adds (or takes) its Value in charm.
class ColliderEntity : public rw::Behaviour {
 public:
  ColliderEntity();
  ~ColliderEntity() override;
  // Every ColliderEntity that exists, in creation order (loops that run each frame use this
  // instead of walking the scene); check IsLive before use.
  static const std::vector<ColliderEntity*>& All();

  EntityType CurEntity = EntityType::Charm;
  int Value = 0;
  rw::Ref<rw::GameObject> EftGo;

  void OnDelete();

  void Start() override;
};
