#pragma once
#include <functional>
#include <limits>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class Pools;

// The copies of one template: idle copies made ahead of time and a count of copies out.
// Its name is the template's name.
struct Pool {
  static constexpr bool kSerializable = true;
  using Callback = std::function<void(rw::GameObject*)>;

  std::vector<Callback> OnSpawnedEvent;
  std::vector<Callback> OnDespawnedEvent;
  rw::Ref<rw::GameObject> Template;
  int InstancesToPreallocate = 5;
  int InstancesToAllocateIfEmpty = 1;
  bool ImposeHardLimit = false;
  int HardLimit = 5;
  bool CullExcessItems = false;
  int InstancesToMaintainInPool = 5;
  float CullInterval = 10;
  bool AutomaticallyRecycleParticleSystems = false;
  bool PersistBetweenScenes = false;

  void Initialize();
  rw::GameObject* Spawn();
  void Despawn(rw::GameObject* go);
  void CullExcessObjects();
  void ClearBin(bool shouldDestroyAllManagedObjects);

  int idleCount() const { return static_cast<int>(idle_.size()); }
  int outCount() const { return outCount_; }

 private:
  friend class Pools;
  void Allocate(int n);

  std::vector<rw::Ref<rw::GameObject>> idle_;  // top of the stack at the back
  float lastCullTime_ = std::numeric_limits<float>::lowest();
  int outCount_ = 0;
  rw::Ref<rw::Transform> home_;  // the registry's transform
};
